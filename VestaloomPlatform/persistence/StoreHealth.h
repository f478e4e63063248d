// Whether a store has shown damage: from then on nothing in this process writes to it.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Shared by every connection to one store. A file store's health is kept for the whole process
// (every container opened on the same file shares it), so a damaged file stays untouched even
// if it is opened again; a memory store has its own.
class StoreHealth
{
public:
    static std::shared_ptr<StoreHealth> forFile(const QString& path);
    static std::shared_ptr<StoreHealth> forMemory();

    bool isDamaged() const { return m_damaged.load(std::memory_order_acquire); }
    void markDamaged();

    // A check of the whole file is announced: until its verdict, writes wait (awaitVerdict), so
    // that a store the check finds damaged has not been written meanwhile.
    void expectVerdict();
    // The check is over (it has marked the store when it found damage); writes go on.
    void giveVerdict();
    // Returns once no check is awaited.
    void awaitVerdict() const;

    // Whether SQLite's answer says the file is damaged (corrupt, not a database, malformed).
    static bool isDamageReport(int sqliteCode, const QString& message);

private:
    std::atomic<bool> m_damaged { false };
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_verdictGiven;
    bool m_verdictAwaited = false;
};
