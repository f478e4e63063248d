// Where free functions find the one object of a kind that the application shell owns.
#pragma once

#include <QMutex>
#include <QMutexLocker>

// A slot that an object owned by the shell fills while it lives, so the services' free functions
// reach it from any thread without a process-wide instance of their own. The first object in
// fills it; later ones (a second shell in a test) leave it to the first.
template <class Owner> class ShellOwned
{
public:
    void fill(Owner* owner)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_owner)
            m_owner = owner;
    }
    void empty(Owner* owner)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_owner == owner)
            m_owner = nullptr;
    }
    // Calls work(owner) with the slot held, so the owner cannot go meanwhile; false when empty.
    template <class Work> bool with(Work&& work)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_owner)
            return false;
        work(*m_owner);
        return true;
    }

private:
    QMutex m_mutex;
    Owner* m_owner = nullptr; // guarded by m_mutex
};
