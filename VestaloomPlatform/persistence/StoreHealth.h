// Whether a store has shown damage: from then on nothing in this process writes to it.
#pragma once

#include <QString>
#include <atomic>
#include <memory>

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

    // Whether SQLite's answer says the file is damaged (corrupt, not a database, malformed).
    static bool isDamageReport(int sqliteCode, const QString& message);

private:
    std::atomic<bool> m_damaged { false };
};
