// BackupActor: runs snapshots and restores on a thread of its own, one call at a time.
#pragma once

#include "backup/BackupFile.h"
#include "backup/BackupReason.h"
#include "backup/BackupStore.h"
#include "persistence/FreshMemory.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QThread>
#include <exception>
#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;

// The only place where backup work touches the database away from the main thread. Made once,
// by the backup coordinator, over the shared container. Each call is queued to the actor's
// thread and answered through a QFuture; calls run one after another in the order they arrive.
//
// Every call works on a model context made for that call on the shared container and dropped
// at its end, so it reads what was saved before it started, and a call that fails (a restore
// whose final save is refused) leaves nothing pending for the next one.
//
// The folder and the date come with each call; the actor keeps no folder, no date, no cache.
// Errors reach the caller unchanged through the future.
class BackupActor : public QObject
{
    Q_OBJECT
public:
    explicit BackupActor(ModelContainer& container, QObject* parent = nullptr);
    // Stops the thread after the running call; queued calls are cancelled.
    ~BackupActor() override;

    // A backup of the reason at the date; `keeping` names backups its rotation must leave.
    QFuture<BackupFile> snapshot(
        const QString& folder, BackupReason reason, const QDateTime& at, const QSet<QString>& keeping = {});
    // A scheduled backup when the newest in the folder is at least a day older than `at`.
    QFuture<std::optional<BackupFile>> snapshotIfDue(const QString& folder, const QDateTime& at);
    // Reads and decodes the backup's manifest, restores it and saves.
    QFuture<BackupRestoreResult> restore(const BackupFile& backup, const QString& folder);

    ModelContainer& modelContainer() const { return m_container; }

private:
    // Runs the work with a fresh context on the actor's thread.
    template <class R, class Work> QFuture<R> enqueue(Work work)
    {
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(
            m_executor.get(),
            [this, promise, work = std::move(work)]() mutable {
                try {
                    const std::unique_ptr<ModelContext> context = newContext();
                    promise->addResult(work(*context));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                // What the call's context held, a whole store's records freed on this thread,
                // would otherwise stay in the process until it ends.
                giveBackFreedMemory();
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }
    std::unique_ptr<ModelContext> newContext();

    ModelContainer& m_container;
    QThread m_thread;
    std::unique_ptr<QObject> m_executor; // lives on m_thread; target of the queued calls
};
