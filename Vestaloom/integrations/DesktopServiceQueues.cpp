// The queues of the desktop services, owned by the application shell.
#include "integrations/DesktopServiceQueues.h"

#include "shell/ShellOwned.h"

#include <QMutex>
#include <QThreadPool>
#include <deque>

// A FIFO drained by one task of a private pool at a time: the pool alone does not promise
// that its queued tasks start in the order they were given.
class DesktopServiceQueues::SerialQueue
{
public:
    SerialQueue() { m_pool.setMaxThreadCount(1); }
    ~SerialQueue() { m_pool.waitForDone(); }

    void post(std::function<void()> task)
    {
        const QMutexLocker lock(&m_mutex);
        m_tasks.push_back(std::move(task));
        if (!m_draining) {
            m_draining = true;
            m_pool.start([this] { drain(); });
        }
    }

    // Whether the queue had work to wait for.
    bool waitForDone()
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_draining)
                return false;
        }
        m_pool.waitForDone();
        return true;
    }

    quint64 ticket()
    {
        const QMutexLocker lock(&m_mutex);
        return ++m_asked;
    }

    bool admit(quint64 ticket)
    {
        const QMutexLocker lock(&m_mutex);
        if (ticket < m_admitted)
            return false;
        m_admitted = ticket;
        return true;
    }

private:
    void drain()
    {
        for (;;) {
            std::function<void()> task;
            {
                const QMutexLocker lock(&m_mutex);
                if (m_tasks.empty()) {
                    m_draining = false;
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    QThreadPool m_pool;
    QMutex m_mutex;
    std::deque<std::function<void()>> m_tasks; // guarded by m_mutex
    bool m_draining = false; // guarded by m_mutex
    quint64 m_asked = 0; // guarded by m_mutex
    quint64 m_admitted = 0; // guarded by m_mutex
};

namespace
{

ShellOwned<DesktopServiceQueues> shellQueues;

} // namespace

DesktopServiceQueues::DesktopServiceQueues()
{
    for (auto& queue : m_queues)
        queue = std::make_unique<SerialQueue>();
    shellQueues.fill(this);
}

DesktopServiceQueues::~DesktopServiceQueues()
{
    // Tasks given while draining still queue here, and are admitted by these queues' tickets.
    drain();
    shellQueues.empty(this);
}

void DesktopServiceQueues::post(DesktopServiceFiles::Queue queue, std::function<void()> task)
{
    m_queues[static_cast<std::size_t>(queue)]->post(std::move(task));
}

void DesktopServiceQueues::drain()
{
    // A task may queue on another queue: wait until a whole round found every queue idle.
    for (bool waited = true; waited;) {
        waited = false;
        for (const auto& queue : m_queues)
            waited = queue->waitForDone() || waited;
    }
}

quint64 DesktopServiceQueues::ticket(DesktopServiceFiles::Queue queue)
{
    return m_queues[static_cast<std::size_t>(queue)]->ticket();
}

bool DesktopServiceQueues::admit(DesktopServiceFiles::Queue queue, quint64 ticket)
{
    return m_queues[static_cast<std::size_t>(queue)]->admit(ticket);
}

void DesktopServiceFiles::post(Queue queue, std::function<void()> task)
{
    if (!shellQueues.with([&](DesktopServiceQueues& queues) { queues.post(queue, std::move(task)); }))
        task();
}

quint64 DesktopServiceFiles::ticket(Queue queue)
{
    quint64 taken = 0;
    shellQueues.with([&](DesktopServiceQueues& queues) { taken = queues.ticket(queue); });
    return taken;
}

bool DesktopServiceFiles::admit(Queue queue, quint64 ticket)
{
    bool admitted = true;
    shellQueues.with([&](DesktopServiceQueues& queues) { admitted = queues.admit(queue, ticket); });
    return admitted;
}
