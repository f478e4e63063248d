// BackupCoordinator: the backup service the screens use, one per process.
#pragma once

#include "backup/BackupFile.h"
#include "backup/BackupReason.h"
#include "backup/BackupStore.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BackupActor;
class BackupDestinationStore;
class ModelContainer;
class UserDefaults;

// Created by the application shell right after the model container (not under "-ui-testing")
// and kept until the end; used on the main thread only.
//
// - State for the screens: backups() of the destination (newest first), attachmentBytes() of
//   its blob store, isWorking() while a backup or restore runs, lastError() of the last failed
//   request; each has a change signal. needsDestinationChoice() until a destination is chosen.
//   scheduledFailure() tells why the last launch backup failed, until a backup succeeds.
// - Work: snapshotIfDueAtLaunch() (quiet: no lastError, only scheduledFailure), snapshot(reason),
//   protect(reason) before a destructive operation, restore(backup); each runs on the backup
//   actor after the main context is saved, one at a time: a request made while one runs
//   returns nothing at once. deleteBackup() and refresh() run here, synchronously.
// - Failures reach the screens only through lastError(); nothing is thrown at them.
//
// Backups are dated by the real current instant, never by the demonstration clock: a pinned
// date would give every backup of one reason the same name, each replacing the previous one.
class BackupCoordinator : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    BackupCoordinator(ModelContainer& container, UserDefaults& defaults, QObject* parent = nullptr);
    ~BackupCoordinator() override;

    BackupDestinationStore& destination() const { return *m_destination; }
    const QList<BackupFile>& backups() const { return m_backups; }
    qint64 attachmentBytes() const { return m_attachmentBytes; }
    bool isWorking() const { return m_isWorking; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    // The French reason the last launch backup failed; cleared by the next run that succeeds.
    const std::optional<QString>& scheduledFailure() const { return m_scheduledFailure; }
    // True until the user has chosen the application's folder or a folder of their own.
    bool needsDestinationChoice() const;

    // Lists the destination again (names and sizes only) and measures its blobs.
    void refresh();
    // A scheduled backup when the newest one is at least a day old; a failure is logged and
    // kept in scheduledFailure(), never raised as lastError().
    QFuture<void> snapshotIfDueAtLaunch();
    // The backup written, or nothing (lastError tells why, unless another run was in progress).
    QFuture<std::optional<BackupFile>> snapshot(BackupReason reason);
    // Whether the destructive operation may go ahead: true without a usable destination (nothing
    // to protect into), else true exactly when the protective backup was written.
    QFuture<bool> protect(BackupReason reason);
    // Takes a beforeRestore backup, then restores; nothing when either fails.
    QFuture<std::optional<BackupRestoreResult>> restore(const BackupFile& backup);
    // Removes the backup and the blobs no other backup needs. Not a guarded run: the settings
    // disable it while isWorking() is true.
    void deleteBackup(const BackupFile& backup);

    // The instant that dates backups; the system's current instant unless a test sets one.
    void setClock(Clock clock);

signals:
    void backupsChanged();
    void attachmentBytesChanged();
    void isWorkingChanged();
    void lastErrorChanged();
    void scheduledFailureChanged();
    void needsDestinationChoiceChanged();

private:
    template <class R> QFuture<std::optional<R>> runGuarded(bool quiet, std::function<QFuture<R>()> work);
    QFuture<std::optional<BackupFile>> snapshotKeeping(BackupReason reason, const QSet<QString>& keeping);
    QFuture<bool> protectKeeping(BackupReason reason, const QSet<QString>& keeping);
    void setWorking(bool working);
    void setLastError(const std::optional<QString>& text);
    void setScheduledFailure(const std::optional<QString>& text);
    // Where a run's failure goes: lastError for a request of the user, scheduledFailure for a quiet one.
    void reportFailure(bool quiet, const QString& description);

    ModelContainer& m_container;
    std::unique_ptr<BackupDestinationStore> m_destination;
    std::unique_ptr<BackupActor> m_actor;
    QList<BackupFile> m_backups;
    qint64 m_attachmentBytes = 0;
    bool m_isWorking = false;
    std::optional<QString> m_lastError;
    std::optional<QString> m_scheduledFailure;
    bool m_neededDestinationChoice = true;
    Clock m_clock;
};
