// Tests of the backup actor: work on its own thread and context, errors passed on unchanged.
#include "BackupTestSupport.h"

#include "backup/BackupActor.h"
#include "backup/BackupFileError.h"
#include "backup/BackupFileIO.h"
#include "backup/BackupRotation.h"
#include "persistence/ModelContainer.h"

#include <QFile>

namespace
{

class BackupActorTest : public BackupFixture
{
protected:
    // Waits for the actor's thread and then takes the result. QFuture::result() throws again an
    // exception raised by the work, so a failure in the actor fails the calling test. Tests that
    // expect an error use waitFor() directly.
    template <class T> T result(QFuture<T> future) { return waitFor(future).result(); }

    // A member of the derived class is built after the fixture's container and destroyed before
    // it, so the actor doesn't outlive the container it refers to.
    BackupActor actor { *container() };
};

} // namespace

TEST_F(BackupActorTest, SnapshotReadsWhatIsSavedAndRestoreSaves)
{
    // The item has three documents, a receipt, a warranty and a contract, which is where the 3
    // restored attachments below come from.
    makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    const BackupFile file = result(actor.snapshot(folder(), BackupReason::manual, now));
    EXPECT_EQ(BackupStore(folder()).manifest(file).archive.items.size(), 1);

    // A second actor does the restoring: all it needs is the file and the folder, nothing
    // remembered by the actor that wrote the backup.
    auto other = std::make_unique<BackupActor>(*container());
    // The original has to go first. While it is still stored, a restore would skip it, as the
    // repeated restore at the end shows.
    context()->remove(context()->fetch<WarrantyItem>().first());
    context()->save();
    const BackupRestoreResult restored = result(other->restore(file, folder()));
    EXPECT_EQ(restored.report.createdItems, 1);
    EXPECT_EQ(restored.attachmentsRestored, 3);

    // Saved by the actor: a fresh context sees the item and its receipt.
    auto fresh = container()->newContext();
    ASSERT_EQ(fresh->fetch<WarrantyItem>().size(), 1);
    EXPECT_EQ(fresh->fetch<WarrantyItem>().first()->receiptData(), QByteArray("reçu"));

    // The same backup again adds nothing.
    const BackupRestoreResult again = result(other->restore(file, folder()));
    EXPECT_EQ(again.report.createdItems, 0);
    EXPECT_EQ(again.report.skippedItems, 1);
}

TEST_F(BackupActorTest, LaterFormatIsRefusedBeforeAnythingIsInserted)
{
    // No snapshot runs before this, so the folder has to be made by hand before the manifest can
    // be written into it.
    BackupFileIO::makeFolder(folder());
    BackupManifest manifest = emptyManifest(now, BackupReason::manual);
    DataTransferService::ItemRecord item;
    item.id = QUuid::createUuid();
    item.title = QStringLiteral("Téléviseur");
    item.category = QStringLiteral("Autre");
    item.purchaseDate = now;
    item.warrantyDurationMonths = 24;
    item.currency = QStringLiteral("EUR");
    manifest.archive.items.append(item);
    // The record above is filled in completely and the version is the one thing out of range, so
    // the refusal can't come from a bad item.
    manifest.version = 2;
    // The name follows the form of real backups, with date, time and reason. parse() must
    // recognise it, because its optional result is dereferenced without a check below.
    const QString url = folder() + QStringLiteral("/vestaloom-20250615-100000-manual.json");
    writeFile(url, BackupManifest::encode(manifest));

    const QFuture<BackupRestoreResult> future = waitFor(actor.restore(*BackupRotation::parse(url, 0), folder()));
    try {
        future.result();
        ADD_FAILURE() << "a version 2 manifest was restored";
    } catch (const BackupManifest::ManifestError& error) {
        // The error carries the version found, 2, and the latest one that can be read, 1.
        EXPECT_EQ(error, BackupManifest::ManifestError::futureVersion(2, 1));
    }
    // Counted in a new context, so it shows that nothing was saved.
    EXPECT_EQ(container()->newContext()->fetchCount<WarrantyItem>(), 0);
}

TEST_F(BackupActorTest, BackupDeletedMeanwhileFailsToRestore)
{
    makeItem(QStringLiteral("Four"), paris(2024, 1, 1));
    context()->save();
    const BackupFile file = result(actor.snapshot(folder(), BackupReason::manual, now));
    // The BackupFile value still names the file after it is gone, just as a list on screen would.
    QFile::remove(file.url);
    // Emptying the store makes the count of 0 meaningful: a restore that saved part of the item
    // before failing would leave a 1.
    context()->remove(context()->fetch<WarrantyItem>().first());
    context()->save();

    EXPECT_THROW(waitFor(actor.restore(file, folder())).result(), BackupFileError);
    EXPECT_EQ(container()->newContext()->fetchCount<WarrantyItem>(), 0);
}

TEST_F(BackupActorTest, FolderThatCannotBeMadeFailsTheSnapshot)
{
    // An ordinary file stands where a parent folder is needed, so the folder can't be created,
    // whatever rights the user running the tests has.
    writeFile(scratch() + QStringLiteral("/volume"), "not a folder");
    EXPECT_THROW(
        waitFor(actor.snapshot(scratch() + QStringLiteral("/volume/Sauvegardes"), BackupReason::manual, now)).result(),
        BackupFileError);
}

TEST_F(BackupActorTest, DueBackupIsWrittenOnceForOneDate)
{
    EXPECT_TRUE(result(actor.snapshotIfDue(folder(), now)).has_value());
    // The second call finds the backup written by the first for this date and returns no value.
    // That is a normal outcome, not an error.
    EXPECT_FALSE(result(actor.snapshotIfDue(folder(), now)).has_value());
    EXPECT_EQ(BackupStore(folder()).all().size(), 1);
}

TEST_F(BackupActorTest, FailedSaveLeavesNothingForTheNextCall)
{
    WarrantyItem* item = makeDocumentedItem(QStringLiteral("Lave-linge"), "ancien reçu", "garantie", "contrat");
    const BackupFile old = result(actor.snapshot(folder(), BackupReason::manual, now));
    // The store now differs from the backup. The receipt tells later which of the two states a
    // snapshot has read.
    item->setReceiptData(QByteArray("nouveau reçu"));
    context()->save();

    // The restore puts the old receipt back, then its save is refused.
    container()->failNextSave();
    // The restore has changed the receipt in the actor's context by the time the save is refused.
    // If that change stayed pending, the next snapshot of the same actor would contain "ancien
    // reçu".
    EXPECT_ANY_THROW(waitFor(actor.restore(old, folder())).result());

    // Taken one minute later, so its name, which carries the time, differs from that of the first
    // backup.
    const BackupFile next = result(actor.snapshot(folder(), BackupReason::manual, now.addSecs(60)));
    const BackupManifest manifest = BackupStore(folder()).manifest(next);
    ASSERT_FALSE(manifest.attachments.isEmpty());
    EXPECT_EQ(manifest.attachments.first().owner, BackupAttachment::Owner::itemReceipt);
    // The digest of the new receipt proves that the actor dropped the refused change and read the
    // saved state again.
    EXPECT_EQ(manifest.attachments.first().digest, BlobDigest::hashing("nouveau reçu"));
}
