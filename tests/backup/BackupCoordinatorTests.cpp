// Tests of the backup coordinator: guarded runs, errors for the screens, destination, restore.
#include "BackupTestSupport.h"

#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "backup/BackupRotation.h"
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace
{

// Drives a BackupCoordinator over a scratch folder with a clock that the tests move by hand, then
// compares three views of the outcome: the future's value, the coordinator's own state and
// signals, and the files on disk. The destination reaches the coordinator through the UserDefaults
// they share, so the fixture stores it before building one. A backup saves pending edits first,
// and a restore takes a protective backup before it reads the chosen one; several tests break one
// link of that chain and check what still happened. The last two tests use the real clock, one of
// them inside a child process.
const QString kChooseFirst = QStringLiteral("Choisissez d’abord où ranger vos sauvegardes.");

// The fixture owns the defaults and the clock, which a coordinator keeps using after
// makeCoordinator returns. Tests hold the coordinator in a local variable, so it is destroyed
// before either of them.
class CoordinatorTest : public BackupFixture
{
protected:
    CoordinatorTest()
        : defaults(std::make_unique<UserDefaults>(scratch() + QStringLiteral("/defaults.conf")))
    {
    }

    // A coordinator whose destination is the scratch folder, with its clock at `clock`.
    std::unique_ptr<BackupCoordinator> makeCoordinator(bool chooseFolder = true)
    {
        // The folder must exist before it is chosen, because choose() throws for a path it cannot
        // record. The temporary store leaves its choice in the defaults, where the coordinator's
        // own store finds it.
        if (chooseFolder) {
            QDir().mkpath(folder());
            BackupDestinationStore(*defaults).choose(folder());
        }
        auto coordinator = std::make_unique<BackupCoordinator>(*container(), *defaults);
        // Captures the fixture, not a copy of the time, so a test can assign `clock` later and the
        // next backup sees the new value.
        coordinator->setClock([this] { return clock; });
        return coordinator;
    }

    template <class T> T result(QFuture<T> future) { return waitFor(future).result(); }

    // Reads the folder through a new BackupStore, so the names come from the disk and not from the
    // list the coordinator holds.
    QStringList backupNames() const
    {
        QStringList names;
        for (const BackupFile& b : BackupStore(folder()).all())
            names.append(b.id());
        return names;
    }

    std::unique_ptr<UserDefaults> defaults;
    QDateTime clock = utc(2025, 6, 15, 10, 0, 0);
};

} // namespace

TEST_F(CoordinatorTest, FreshInstallationAsksForADestinationAndWritesNothing)
{
    auto coordinator = makeCoordinator(false);
    EXPECT_TRUE(coordinator->needsDestinationChoice());
    EXPECT_TRUE(coordinator->backups().isEmpty());
    EXPECT_EQ(coordinator->attachmentBytes(), 0);

    // With no destination the launch backup ends without an error, while the same situation in a
    // manual request below sets the message asking for a folder.
    waitFor(coordinator->snapshotIfDueAtLaunch());
    EXPECT_EQ(coordinator->lastError(), std::nullopt);

    EXPECT_EQ(result(coordinator->snapshot(BackupReason::manual)), std::nullopt);
    EXPECT_EQ(coordinator->lastError(), kChooseFirst);
    EXPECT_FALSE(coordinator->isWorking());

    // Protection answers true here although nothing was backed up: without a destination it does
    // not hold up the erase. The missing folder proves that no file was written on the way.
    EXPECT_TRUE(result(coordinator->protect(BackupReason::beforeErase)));
    EXPECT_FALSE(QFileInfo::exists(folder()));

    // Created just before the first choice, so the count of 1 is the single change from true to
    // false.
    QSignalSpy choice(coordinator.get(), &BackupCoordinator::needsDestinationChoiceChanged);
    coordinator->destination().choose(scratch());
    EXPECT_FALSE(coordinator->needsDestinationChoice());
    EXPECT_EQ(choice.count(), 1);

    // Moving the backups elsewhere is no first choice: the flag stays false and says nothing.
    QTemporaryDir other;
    coordinator->destination().choose(other.path());
    coordinator->destination().chooseAppPrivate();
    EXPECT_FALSE(coordinator->needsDestinationChoice());
    EXPECT_EQ(choice.count(), 1);
}

// The limit is inclusive and counts from the latest backup, even a manual one: 86,399 seconds
// after it nothing is due, and one more second makes 86,400, a full day, which is enough.
TEST_F(CoordinatorTest, LaunchBackupIsTakenOnlyOnceADayHasPassed)
{
    auto coordinator = makeCoordinator();
    const auto first = result(coordinator->snapshot(BackupReason::manual));
    ASSERT_TRUE(first.has_value());

    clock = clock.addSecs(86'399);
    waitFor(coordinator->snapshotIfDueAtLaunch());
    EXPECT_EQ(coordinator->backups().size(), 1);

    clock = clock.addSecs(1);
    waitFor(coordinator->snapshotIfDueAtLaunch());
    ASSERT_EQ(coordinator->backups().size(), 2);
    // The list runs from newest to oldest, so first() is the backup just taken.
    EXPECT_EQ(coordinator->backups().first().reason, BackupReason::scheduled);
    EXPECT_EQ(coordinator->backups().first().createdAt, clock);
    EXPECT_FALSE(coordinator->isWorking());
}

TEST_F(CoordinatorTest, SecondRequestWhileOneRunsReturnsNothing)
{
    // The large receipt and two documents give the first backup real work to do while the other
    // requests arrive.
    makeDocumentedItem(QStringLiteral("Lave-linge"), QByteArray(200'000, 'r'), "garantie", "contrat");
    auto coordinator = makeCoordinator();
    QSignalSpy working(coordinator.get(), &BackupCoordinator::isWorkingChanged);

    const QFuture<std::optional<BackupFile>> first = coordinator->snapshot(BackupReason::manual);
    EXPECT_TRUE(coordinator->isWorking());
    // Both later requests are made before any wait, while the first backup still holds the working
    // flag.
    const QFuture<std::optional<BackupFile>> second = coordinator->snapshot(BackupReason::manual);
    const QFuture<bool> protective = coordinator->protect(BackupReason::beforeErase);

    // The refused snapshot comes back already finished, so a caller needs no wait to learn that it
    // got nothing.
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), std::nullopt);
    // False means that no protective backup was made, unlike the true given when there is no
    // destination. Being busy is not reported as an error either.
    EXPECT_FALSE(waitFor(protective).result());
    EXPECT_EQ(coordinator->lastError(), std::nullopt);
    EXPECT_TRUE(result(first).has_value());
    EXPECT_FALSE(coordinator->isWorking());
    // Two changes, one on and one off: the refused requests must not touch the flag, or the first
    // backup would look finished too early.
    EXPECT_EQ(working.count(), 2);
    EXPECT_EQ(coordinator->backups().size(), 1);
}

TEST_F(CoordinatorTest, UnsavedEditsAreSavedBeforeTheBackup)
{
    auto coordinator = makeCoordinator();
    makeItem(QStringLiteral("Aspirateur"), paris(2024, 2, 1));
    // Guards the test itself: if makeItem had saved, the backup would contain the item without any
    // help from the coordinator.
    ASSERT_TRUE(context()->hasChanges());

    const auto file = result(coordinator->snapshot(BackupReason::manual));
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(context()->hasChanges());
    // Reads the manifest back from the folder, which shows that the save came before the archive
    // was built and not after it.
    const BackupManifest manifest = BackupStore(folder()).manifest(*file);
    ASSERT_EQ(manifest.archive.items.size(), 1);
    EXPECT_EQ(manifest.archive.items.first().title, QStringLiteral("Aspirateur"));
}

TEST_F(CoordinatorTest, QuietLaunchFailureIsOnlyLogged)
{
    auto coordinator = makeCoordinator();
    // The blob folder cannot be made: a file has its name.
    QDir(folder() + QStringLiteral("/blobs")).removeRecursively();
    writeFile(folder() + QStringLiteral("/blobs"), "not a folder");
    BackupLogCapture log;

    waitFor(coordinator->snapshotIfDueAtLaunch());
    EXPECT_EQ(coordinator->lastError(), std::nullopt);
    // Counted before the manual request below, so the one line can only come from the launch
    // backup.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Sauvegarde : ")).size(), 1);

    // The obstacle is the same, but a request of the user shows its failure, with the path that
    // could not be made.
    EXPECT_EQ(result(coordinator->snapshot(BackupReason::manual)), std::nullopt);
    ASSERT_TRUE(coordinator->lastError().has_value());
    EXPECT_TRUE(coordinator->lastError()->contains(QStringLiteral("blobs"))) << qPrintable(*coordinator->lastError());
    EXPECT_FALSE(coordinator->isWorking());
}

TEST_F(CoordinatorTest, AFailedLaunchBackupKeepsItsReasonNamingTheItemUntilABackupSucceeds)
{
    // A record from before dates were checked where they enter: its warranty ends in 10001.
    WarrantyItem* clock9999 = makeItem(QStringLiteral("Horloge"), utc(9999, 12, 31, 0, 0, 0));
    DeviceWarranty* legal = addWarranty(
        clock9999, WarrantyKind::legal, utc(9999, 12, 31, 0, 0, 0), utc(9999, 12, 31, 0, 0, 0).addYears(2));
    // A second item with ordinary dates, so that the message has to pick out the one at fault.
    makeItem(QStringLiteral("Four"), utc(2024, 1, 1, 0, 0, 0));
    context()->save();
    auto coordinator = makeCoordinator();
    QSignalSpy changes(coordinator.get(), &BackupCoordinator::scheduledFailureChanged);

    // The launch failure goes to scheduledFailure and leaves lastError empty; no partial backup
    // stays in the folder.
    waitFor(coordinator->snapshotIfDueAtLaunch());
    EXPECT_EQ(coordinator->lastError(), std::nullopt);
    EXPECT_EQ(coordinator->scheduledFailure(),
        QStringLiteral("Impossible d’écrire l’archive : une date est hors de la plage des années 1 à 9999. "
                       "Équipement en cause : « Horloge »."));
    EXPECT_TRUE(backupNames().isEmpty());
    EXPECT_EQ(changes.size(), 1);

    // A request of the user that fails the same way is its own error, and changes nothing here.
    EXPECT_EQ(result(coordinator->snapshot(BackupReason::manual)), std::nullopt);
    EXPECT_EQ(coordinator->lastError(), coordinator->scheduledFailure());
    EXPECT_EQ(changes.size(), 1);

    // Brings the end back to 9999, the last year the archive accepts. The edit is left unsaved,
    // since the backup saves pending changes itself.
    legal->setEndDate(utc(9999, 12, 31, 0, 0, 0));
    ASSERT_TRUE(result(coordinator->snapshot(BackupReason::manual)).has_value());
    // Any successful backup clears the failure, here a manual one. The signal count of 2 is one
    // for setting it and one for clearing it.
    EXPECT_EQ(coordinator->scheduledFailure(), std::nullopt);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(CoordinatorTest, FailedSaveBeforeTheProtectiveBackupStopsTheRestore)
{
    auto coordinator = makeCoordinator();
    const auto file = result(coordinator->snapshot(BackupReason::manual));
    ASSERT_TRUE(file.has_value());
    // Moves time on so that a protective backup, had one been written, would carry its own date in
    // its name.
    clock = clock.addSecs(60);
    makeItem(QStringLiteral("Non enregistré"), paris(2024, 2, 1));
    // The unsaved item gives the coordinator something to save, and this makes that save fail.
    container()->failNextSave(QStringLiteral("disque plein"));
    BackupLogCapture log;

    EXPECT_EQ(result(coordinator->restore(*file)), std::nullopt);
    EXPECT_EQ(coordinator->lastError(), QStringLiteral("disque plein"));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Enregistrement avant sauvegarde : disque plein")).size(), 1);
    // Only the original backup is left: the failed save stopped the chain before the protective
    // backup, and so before the restore.
    EXPECT_EQ(backupNames(), QStringList { file->id() });
    EXPECT_FALSE(coordinator->isWorking());
}

TEST_F(CoordinatorTest, LaterFormatIsRefusedAfterTheProtectiveBackup)
{
    auto coordinator = makeCoordinator();
    BackupManifest manifest = emptyManifest(utc(2025, 6, 1), BackupReason::manual);
    // One above the version this code reads, which is why the expected error below is
    // futureVersion(2, 1).
    manifest.version = 2;
    const QString url = folder() + QLatin1Char('/') + BackupRotation::filename(manifest.createdAt, manifest.reason);
    writeFile(url, BackupManifest::encode(manifest));
    // The file was written without the coordinator's knowledge, so the list has to be read again
    // before it can be offered.
    coordinator->refresh();
    ASSERT_EQ(coordinator->backups().size(), 1);

    EXPECT_EQ(result(coordinator->restore(coordinator->backups().first())), std::nullopt);
    EXPECT_EQ(coordinator->lastError(), BackupManifest::ManifestError::futureVersion(2, 1).message());
    // The handwritten file plus the protective backup: the version is checked only once the
    // current data has been put aside.
    ASSERT_EQ(coordinator->backups().size(), 2);
    EXPECT_EQ(coordinator->backups().first().reason, BackupReason::beforeRestore);
}

TEST_F(CoordinatorTest, RestoreKeepsTheChosenBackupOutOfTheProtectiveRotation)
{
    WarrantyItem* item = makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    auto coordinator = makeCoordinator();
    const QDateTime restoreAt = clock;
    // Adds the days it is given, so earlier dates need a negative number: daysBefore(-1) is 14
    // June 2025 at 10:00.
    const auto daysBefore = [&](double days) { return restoreAt.addSecs(qint64(days * 86'400)); };

    // A protective backup kept only by its 30-day grace, ten seconds from its end; newer
    // ordinary backups hold every day and week slot of the rotation.
    clock = daysBefore(-30).addSecs(-10);
    // Taken on 16 May at 09:59:50. At the last scheduled backup below it is 29 days and 10 seconds
    // old, still within its grace; at the restore it is 30 days and 10 seconds old, so the
    // protective backup's rotation would drop it if it were not spared.
    ASSERT_TRUE(result(coordinator->protect(BackupReason::beforeErase)));
    const BackupFile chosen = coordinator->backups().first();
    // The item must be gone for the restore to create it again, which createdItems counts below.
    context()->remove(item);
    context()->save();
    // From oldest to newest, so the clock moves forward as it would in use and each rotation sees
    // only earlier backups.
    for (int d : { 29, 22, 15, 8, 7, 6, 5, 4, 3, 2, 1 }) {
        clock = daysBefore(-d);
        ASSERT_TRUE(result(coordinator->snapshot(BackupReason::scheduled)).has_value());
    }
    // Shows that the ordinary rotations spared the chosen backup, so a loss after this point would
    // come from the restore.
    ASSERT_TRUE(QFileInfo::exists(chosen.url));
    clock = restoreAt;

    const auto restored = result(coordinator->restore(chosen));

    ASSERT_TRUE(restored.has_value()) << qPrintable(coordinator->lastError().value_or(QString()));
    EXPECT_EQ(restored->report.createdItems, 1);
    // The receipt, the warranty document and the contract.
    EXPECT_EQ(restored->attachmentsRestored, 3);
    EXPECT_EQ(coordinator->backups().first().reason, BackupReason::beforeRestore);
    EXPECT_EQ(coordinator->backups().first().createdAt, restoreAt);
    EXPECT_TRUE(QFileInfo::exists(chosen.url));
    ASSERT_EQ(context()->fetch<WarrantyItem>().size(), 1);
    EXPECT_EQ(context()->fetch<WarrantyItem>().first()->receiptData(), QByteArray("reçu"));
}

TEST_F(CoordinatorTest, ListAndSizeFollowEveryBackupAndDeletion)
{
    makeDocumentedItem(QStringLiteral("Lave-linge"), QByteArray(1000, 'r'), QByteArray(300, 'g'), "contrat");
    auto coordinator = makeCoordinator();
    QSignalSpy listed(coordinator.get(), &BackupCoordinator::backupsChanged);
    const auto a = result(coordinator->snapshot(BackupReason::manual));
    clock = clock.addSecs(5);
    const auto b = result(coordinator->protect(BackupReason::beforeErase));
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b);

    ASSERT_EQ(coordinator->backups().size(), 2);
    EXPECT_EQ(coordinator->backups().first().reason, BackupReason::beforeErase);
    EXPECT_EQ(coordinator->backups(), BackupStore(folder()).all());
    // The last 7 bytes are the word "contrat". Two backups hold the same three attachments, yet
    // each is counted once.
    EXPECT_EQ(coordinator->attachmentBytes(), 1000 + 300 + 7);
    EXPECT_EQ(listed.count(), 2);

    coordinator->deleteBackup(coordinator->backups().first());
    EXPECT_EQ(coordinator->backups().size(), 1);
    // The remaining backup still refers to the same attachments, so deleting the other one frees
    // nothing.
    EXPECT_EQ(coordinator->attachmentBytes(), 1307);
    coordinator->deleteBackup(coordinator->backups().first());
    EXPECT_TRUE(coordinator->backups().isEmpty());
    EXPECT_EQ(coordinator->attachmentBytes(), 0);
    // With the last backup gone no manifest refers to the attachments, and their files are removed
    // too.
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/blobs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // Deleting what is gone says why and keeps the list.
    coordinator->deleteBackup(*a);
    EXPECT_TRUE(coordinator->lastError().has_value());
}

TEST_F(CoordinatorTest, MissingDestinationIsReportedAndNothingIsWrittenWhereItWas)
{
    auto coordinator = makeCoordinator();
    ASSERT_TRUE(result(coordinator->snapshot(BackupReason::manual)).has_value());
    // The drive is unplugged and something else now sits at its path.
    QDir().rename(folder(), folder() + QStringLiteral(".away"));
    // The path exists again but leads to another folder, so a check of the path alone would write
    // into it.
    QDir().mkpath(folder());

    clock = clock.addSecs(60);
    EXPECT_EQ(result(coordinator->snapshot(BackupReason::manual)), std::nullopt);
    EXPECT_EQ(coordinator->lastError(), kChooseFirst);
    EXPECT_EQ(coordinator->destination().problem(),
        QStringLiteral("Le dossier de sauvegarde est introuvable. Le volume est peut-être débranché."));
    // A destination that went missing counts like none at all: protection answers true and writes
    // nothing.
    EXPECT_TRUE(result(coordinator->protect(BackupReason::beforeErase)));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The list may still show the old backup until it is read again. In that case the comma
    // expression refreshes first and then tests the new list.
    EXPECT_TRUE(coordinator->backups().isEmpty() || (coordinator->refresh(), coordinator->backups().isEmpty()));
}

// Run in a child process launched with a pinned demonstration date (see below).
TEST_F(CoordinatorTest, DISABLED_BackupsUnderAPinnedDateUseTheRealClock)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs. Started by hand without the
    // argument, it stops here instead of passing without proving anything.
    ASSERT_TRUE(VestaloomClock::pinned().has_value()) << "run with -demo-reference-date";
    QDir().mkpath(folder());
    BackupDestinationStore(*defaults).choose(folder());
    // Built directly and not by makeCoordinator, which would replace the default clock that is
    // under test.
    BackupCoordinator coordinator(*container(), *defaults);

    // A second of margin on each side allows for a creation date rounded to whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto file = result(coordinator.snapshot(BackupReason::manual));
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

    ASSERT_TRUE(file.has_value());
    EXPECT_GE(file->createdAt, before);
    EXPECT_LE(file->createdAt, after);
    EXPECT_EQ(file->id(), BackupRotation::filename(file->createdAt, BackupReason::manual));
}

// Starts this same test program again with a pinned date on its command line, so the pin applies
// to the child and cannot leak into the other tests of this process.
TEST(BackupCoordinatorClockTest, BackupsUnderAPinnedDateUseTheRealClock)
{
    QProcess child;
    // Merges the error stream into the output, so a failure here prints whatever the child
    // reported.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("-demo-reference-date=2024-01-15"),
            QStringLiteral("--gtest_filter=CoordinatorTest.DISABLED_BackupsUnderAPinnedDateUseTheRealClock"),
            QStringLiteral("--gtest_also_run_disabled_tests") });
    ASSERT_TRUE(child.waitForFinished(60'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
    // Exit code 0 alone could also mean that the filter matched no test, for instance after a
    // rename. This line proves that one ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(output);
}
