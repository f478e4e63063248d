// Whether a store has shown damage.
#include "persistence/StoreHealth.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <sqlite3.h>

// Keeps one damage flag per store file and lets writers wait for a pending check. Paths are
// canonicalised, so a symlink and its target share an object.
std::shared_ptr<StoreHealth> StoreHealth::forFile(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<StoreHealth>> byFile; // kept until the process ends
    const QFileInfo info(path);
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    QMutexLocker lock(&mutex);
    std::shared_ptr<StoreHealth>& health = byFile[key];
    if (!health)
        health = std::make_shared<StoreHealth>();
    return health;
}

std::shared_ptr<StoreHealth> StoreHealth::forMemory()
{
    return std::make_shared<StoreHealth>();
}

void StoreHealth::markDamaged()
{
    // Nothing is logged here: the error that reports the damage carries the detail to its reader.
    m_damaged.store(true, std::memory_order_release);
}

// Needs a matching giveVerdict() even when the check fails, because awaitVerdict() has no timeout.
void StoreHealth::expectVerdict()
{
    const std::lock_guard lock(m_mutex);
    m_verdictAwaited = true;
}

void StoreHealth::giveVerdict()
{
    {
        const std::lock_guard lock(m_mutex);
        m_verdictAwaited = false;
    }
    // Wakes every waiting connection, after unlocking so they can take the mutex at once.
    m_verdictGiven.notify_all();
}

void StoreHealth::awaitVerdict() const
{
    std::unique_lock lock(m_mutex);
    m_verdictGiven.wait(lock, [this] { return !m_verdictAwaited; });
}

bool StoreHealth::isDamageReport(int sqliteCode, const QString& message)
{
    // Drops the extended part: SQLITE_CORRUPT_INDEX, 779, becomes 11, SQLITE_CORRUPT.
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
        || message.contains(QLatin1String("malformed"), Qt::CaseInsensitive);
}
