// BackupActor: runs snapshots and restores on a thread of its own, one call at a time.
#include "backup/BackupActor.h"

#include "backup/BackupFileIO.h"
#include "backup/BackupManifest.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceError.h"

BackupActor::BackupActor(ModelContainer& container, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_executor(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("BackupActor"));
    m_executor->moveToThread(&m_thread);
    m_thread.start();
}

BackupActor::~BackupActor()
{
    m_thread.quit();
    m_thread.wait();
    // Queued calls that never ran are dropped with the executor; their promises end cancelled.
    m_executor.reset();
}

std::unique_ptr<ModelContext> BackupActor::newContext()
{
    // The launch's backup may be asked for while the store's check still runs: a store the check
    // finds damaged is neither copied nor rotated into the backups.
    m_container.awaitCheck();
    if (m_container.isDamaged())
        throw PersistenceError(
            PersistenceError::Code::Damaged, QStringLiteral("The store is damaged: it is no longer read."));
    return m_container.newContext();
}

QFuture<BackupFile> BackupActor::snapshot(
    const QString& folder, BackupReason reason, const QDateTime& at, const QSet<QString>& keeping)
{
    return enqueue<BackupFile>([folder, reason, at, keeping](ModelContext& context) {
        BackupStore store(folder);
        // Only reads: the context is not saved.
        return store.snapshot(reason, at, context, keeping);
    });
}

QFuture<std::optional<BackupFile>> BackupActor::snapshotIfDue(const QString& folder, const QDateTime& at)
{
    return enqueue<std::optional<BackupFile>>([folder, at](ModelContext& context) {
        BackupStore store(folder);
        return store.snapshotIfDue(at, context);
    });
}

QFuture<BackupRestoreResult> BackupActor::restore(const BackupFile& backup, const QString& folder)
{
    return enqueue<BackupRestoreResult>([backup, folder](ModelContext& context) {
        BackupStore store(folder);
        // A manifest from a later version is refused here, before anything is inserted.
        const BackupManifest manifest = BackupManifest::decode(BackupFileIO::readAll(backup.url));
        BackupRestoreResult result = store.restore(manifest, context);
        context.save();
        return result;
    });
}
