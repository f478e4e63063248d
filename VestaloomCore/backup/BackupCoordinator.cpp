// BackupCoordinator: the backup service the screens use, one per process.
#include "backup/BackupCoordinator.h"

#include "backup/BackupActor.h"
#include "backup/BackupDestinationStore.h"
#include "backup/BackupErrorDescription.h"
#include "base/CoreLog.h"
#include "base/CoreStrings.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include <QPromise>

namespace
{

// The future's type follows the argument's, so a caller passing std::optional<R>() gets a finished
// QFuture<std::optional<R>> to return where no work is started.
template <class T> QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

} // namespace

BackupCoordinator::BackupCoordinator(ModelContainer& container, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_destination(std::make_unique<BackupDestinationStore>(defaults))
    , m_actor(std::make_unique<BackupActor>(container))
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    // Only a change of the flag itself: moving from one folder to another is no first choice.
    m_neededDestinationChoice = needsDestinationChoice();
    // The store also emits changed() when a folder is renamed, lost or swapped. Going from the
    // application's folder to a chosen one leaves the flag false both times, so nothing is
    // emitted; only the first choice turns it from true to false.
    connect(m_destination.get(), &BackupDestinationStore::changed, this, [this] {
        const bool needs = needsDestinationChoice();
        if (needs == m_neededDestinationChoice)
            return;
        m_neededDestinationChoice = needs;
        emit needsDestinationChoiceChanged();
    });
    refresh();
}

// Defined here because the header only forward-declares BackupActor and BackupDestinationStore,
// and unique_ptr needs their full types to delete them.
BackupCoordinator::~BackupCoordinator() = default;

bool BackupCoordinator::needsDestinationChoice() const
{
    return !m_destination->kind().has_value();
}

void BackupCoordinator::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void BackupCoordinator::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    // The field changes before the signal, here and in the two setters below, so a slot that reads
    // the getter sees the new value.
    m_isWorking = working;
    emit isWorkingChanged();
}

void BackupCoordinator::setLastError(const std::optional<QString>& text)
{
    if (m_lastError == text)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

void BackupCoordinator::setScheduledFailure(const std::optional<QString>& text)
{
    if (m_scheduledFailure == text)
        return;
    m_scheduledFailure = text;
    emit scheduledFailureChanged();
}

void BackupCoordinator::reportFailure(bool quiet, const QString& description)
{
    if (quiet)
        setScheduledFailure(description);
    else
        setLastError(description);
}

// Builds the new list and total in locals, then compares each with the current one, so a refresh
// that finds nothing new emits nothing. Without a usable folder both fall back to empty and 0.
void BackupCoordinator::refresh()
{
    QList<BackupFile> backups;
    qint64 bytes = 0;
    if (const auto folder = m_destination->resolvedDirectory()) {
        try {
            const BackupStore store(*folder);
            backups = store.all();
            bytes = store.blobs().totalBytes();
        } catch (const std::exception&) {
            // An unusable folder lists as empty; the next backup reports why.
        }
    }
    if (backups != m_backups) {
        m_backups = std::move(backups);
        emit backupsChanged();
    }
    if (bytes != m_attachmentBytes) {
        m_attachmentBytes = bytes;
        emit attachmentBytesChanged();
    }
}

// Common path of the backup and restore runs: take the working flag, save the main context, start
// the work, then record the outcome. An empty result means that the run was refused, the save
// failed or the work threw; work is not called in the first two cases.
template <class R> QFuture<std::optional<R>> BackupCoordinator::runGuarded(bool quiet, std::function<QFuture<R>()> work)
{
    // Tested and set before the first suspension: at most one run at a time.
    if (m_isWorking)
        return ready(std::optional<R>());
    setWorking(true);

    // The actor's context reads only what is saved.
    ModelContext* main = m_container.mainContext();
    if (main->hasChanges()) {
        try {
            main->save();
        } catch (...) {
            const QString description = describeBackupError(std::current_exception());
            qCCritical(Log::backup(), "Enregistrement avant sauvegarde : %s", qUtf8Printable(Log::pub(description)));
            reportFailure(quiet, description);
            // Each way out after the flag was taken has to release it; otherwise every later
            // request would be refused.
            setWorking(false);
            refresh();
            return ready(std::optional<R>());
        }
    }
    setLastError(std::nullopt);

    // The continuation takes the future itself rather than its value, so it also runs when the
    // work threw; result() then rethrows here. Passing this as context brings it back to the
    // coordinator's thread, where the fields and signals are used.
    return work().then(this, [this, quiet](QFuture<R> done) {
        std::optional<R> result;
        try {
            result = done.result();
            setScheduledFailure(std::nullopt);
        } catch (...) {
            const QString description = describeBackupError(std::current_exception());
            qCCritical(Log::backup(), "Sauvegarde : %s", qUtf8Printable(Log::pub(description)));
            reportFailure(quiet, description);
        }
        // The flag is released before the result is delivered, so a continuation of the returned
        // future can start another run. restore() relies on this for its second step.
        setWorking(false);
        refresh();
        return result;
    });
}

QFuture<void> BackupCoordinator::snapshotIfDueAtLaunch()
{
    const auto folder = m_destination->resolvedDirectory();
    if (!folder)
        return QtFuture::makeReadyFuture();
    // The result has two layers: the outer is empty when the run was refused or failed, the inner
    // is the actor's own answer. The last continuation drops both, leaving callers a future that
    // only tells when the run is over.
    return runGuarded<std::optional<BackupFile>>(true, [this, folder = *folder] {
        return m_actor->snapshotIfDue(folder, m_clock());
    }).then([](const std::optional<std::optional<BackupFile>>&) {});
}

QFuture<std::optional<BackupFile>> BackupCoordinator::snapshot(BackupReason reason)
{
    return snapshotKeeping(reason, {});
}

QFuture<std::optional<BackupFile>> BackupCoordinator::snapshotKeeping(BackupReason reason, const QSet<QString>& keeping)
{
    // The folder is resolved once, before the guard, and copied into the work, so a later change
    // of destination does not redirect a run under way.
    const auto folder = m_destination->resolvedDirectory();
    if (!folder) {
        // The destination's own problem() tells a chosen folder that went missing; the screens show it.
        setLastError(L("Choisissez d’abord où ranger vos sauvegardes."));
        return ready(std::optional<BackupFile>());
    }
    return runGuarded<BackupFile>(false,
        [this, folder = *folder, reason, keeping] { return m_actor->snapshot(folder, reason, m_clock(), keeping); });
}

QFuture<bool> BackupCoordinator::protect(BackupReason reason)
{
    return protectKeeping(reason, {});
}

// A run refused because another is in progress gives no file, hence false, and the destructive
// operation does not go ahead. The same holds if the folder vanishes between the check here and
// the one in snapshotKeeping().
QFuture<bool> BackupCoordinator::protectKeeping(BackupReason reason, const QSet<QString>& keeping)
{
    if (!m_destination->resolvedDirectory())
        return ready(true);
    return snapshotKeeping(reason, keeping).then([](const std::optional<BackupFile>& file) {
        return file.has_value();
    });
}

QFuture<std::optional<BackupRestoreResult>> BackupCoordinator::restore(const BackupFile& backup)
{
    using Result = std::optional<BackupRestoreResult>;
    if (!m_destination->resolvedDirectory())
        return ready(Result());

    // The restore is started from inside a continuation, so its future does not exist yet when
    // this method returns. The promise stands in for it; each branch below must add one result and
    // finish, or the caller would wait forever.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // The rotation that follows the protective backup must not remove the backup being restored.
    protectKeeping(BackupReason::beforeRestore, { backup.id() }).then(this, [this, promise, backup](bool protectedOK) {
        // Resolved again because the drive may have gone while the protective backup was being
        // written.
        const auto folder = m_destination->resolvedDirectory();
        if (!protectedOK || !folder) {
            promise->addResult(Result());
            promise->finish();
            return;
        }
        runGuarded<BackupRestoreResult>(false, [this, backup, folder = *folder] {
            return m_actor->restore(backup, folder);
        }).then(this, [promise](const Result& result) {
            promise->addResult(result);
            promise->finish();
        });
    });
    return future;
}

// Runs synchronously and does not test the working flag itself. The try block covers opening the
// store as well as the removal, so either failure ends up in lastError().
void BackupCoordinator::deleteBackup(const BackupFile& backup)
{
    const auto folder = m_destination->resolvedDirectory();
    if (!folder)
        return;
    try {
        BackupStore store(*folder);
        store.remove(backup);
    } catch (...) {
        setLastError(describeBackupError(std::current_exception()));
        return;
    }
    refresh();
}
