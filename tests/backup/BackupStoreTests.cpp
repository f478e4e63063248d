// Tests of the backup store: snapshots, the due test, restore by addition, deletion and purge.
#include "BackupTestSupport.h"

#include "backup/BackupFileError.h"
#include "backup/BackupFileIO.h"
#include "backup/BackupRotation.h"
#include "backup/BackupStore.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "store/VestaloomDataStore.h"
#include "transfer/ArchiveCoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>

#include <sys/stat.h>

namespace
{

// Adds helpers to the shared fixture for comparing what a store holds before and after a backup,
// and for looking at the blob files on disk.
class BackupStoreTest : public BackupFixture
{
protected:
    BackupStore openStore() { return BackupStore(folder(), calendar); }

    // What a restore must bring back of an item: its exported record and its three documents.
    struct ItemContent {
        // The document bytes are compared beside the record. Optionals keep "no document" apart
        // from "empty document", and the maps are keyed by the warranty's or extension's
        // identifier so that order does not matter.
        DataTransferService::ItemRecord record;
        std::optional<QByteArray> receipt;
        std::optional<QString> receiptExtension;
        std::map<QUuid, std::pair<std::optional<QByteArray>, std::optional<QString>>> documents;
        std::map<QUuid, std::optional<QByteArray>> contracts;

        // The defaulted comparison takes in all members, so a field added to the struct is
        // compared without further work.
        bool operator==(const ItemContent&) const = default;
    };
    // Copies the content out of the model into plain values keyed by item identifier. The result
    // can thus be compared across contexts and stores, whatever order fetch returns the items in.
    static std::map<QUuid, ItemContent> contentOf(ModelContext& context)
    {
        std::map<QUuid, ItemContent> out;
        for (WarrantyItem* item : context.fetch<WarrantyItem>()) {
            ItemContent c { DataTransferService::ItemRecord(*item), item->receiptData(), item->receiptFileExtension(),
                {}, {} };
            for (DeviceWarranty* w : item->warranties())
                c.documents[w->id()] = { w->documentData(), w->documentFileExtension() };
            for (WarrantyExtension* e : item->extensions())
                c.contracts[e->id()] = e->contractData();
            out.emplace(item->id(), std::move(c));
        }
        return out;
    }

    // Blobs lie one folder below "blobs", so the walk has two levels. Hidden files are included so
    // that a leftover temporary file would show up in the comparisons. A missing folder gives an
    // empty list.
    QStringList blobFiles() const
    {
        QStringList files;
        QDir blobs(folder() + QStringLiteral("/blobs"));
        for (const QString& sub : blobs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(blobs.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                files.append(f);
        return files;
    }
};

} // namespace

TEST_F(BackupStoreTest, EmptyDatabaseGivesTheEmptyExportAndNoAttachments)
{
    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, *context());

    const BackupManifest manifest = store.manifest(file);
    // The expected archive is what the exporter gives for seven empty lists, read back, so the
    // test follows the export format and not a default-built archive.
    EXPECT_EQ(manifest.archive, DataTransferService::decodeJSON(DataTransferService::json({}, {}, {}, {}, {}, {}, {})));
    EXPECT_TRUE(manifest.attachments.isEmpty());
    EXPECT_EQ(manifest.reason, BackupReason::manual);
    EXPECT_EQ(file.id(), BackupRotation::filename(now, BackupReason::manual));
    EXPECT_EQ(file.byteCount, QFileInfo(file.url).size());
    // Taking a backup reads the context and must not leave anything in it to be saved.
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(BackupStoreTest, SnapshotThenRestoreIntoAnEmptyStoreGivesTheSameItemsAndBytes)
{
    makeDocumentedItem(QStringLiteral("Lave-linge"), QByteArray(70'000, 'r'), "garantie", "contrat");
    // The warranty document of this item is empty, not absent. It still counts as an attachment,
    // which is why two items with three documents each give six restored below; the radio has
    // none.
    makeDocumentedItem(QStringLiteral("Four"), "ticket four", QByteArray(), QByteArray(3000, 'c'));
    WarrantyItem* plain = makeItem(QStringLiteral("Radio"), paris(2023, 1, 2));
    plain->setSerialNumber(QStringLiteral("RAD-1"));
    context()->save();
    const std::map<QUuid, ItemContent> before = contentOf(*context());

    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::scheduled, now, *context());

    // A separate store with nothing in it, so whatever is found afterwards came out of the backup.
    auto empty = VestaloomDataStore::makeInMemoryContainer();
    ModelContext& target = *empty->mainContext();
    const BackupRestoreResult result = store.restore(store.manifest(file), target);
    // Restoring leaves the changes unsaved; without this call the new context opened below would
    // not see them.
    target.save();

    EXPECT_EQ(result.report.createdItems, 3);
    EXPECT_EQ(result.report.skippedItems, 0);
    EXPECT_EQ(result.attachmentsRestored, 6);
    EXPECT_EQ(result.attachmentsMissing, 0);
    // A fresh context reads what was saved, not the objects that the restore has just built in
    // memory.
    auto reopened = empty->newContext();
    EXPECT_EQ(contentOf(*reopened), before);
}

// The manifest is written to its file as it is made, a megabyte at a time: it must be, byte for
// byte, the manifest of the JSON export read back, whatever its size.
TEST_F(BackupStoreTest, ManifestWrittenInPiecesIsTheExportReadBack)
{
    makeDocumentedItem(QStringLiteral("Lave-linge"), "ticket", "garantie", "contrat");
    // The notes alone come to 1500 × 1500 = 2,250,000 bytes, past the two megabytes asserted
    // below. Accents, quotes and slashes are spread through the text because multi-byte characters
    // and escapes are what a cut between pieces could break. The number at the end makes each note
    // different.
    for (int i = 0; i < 1500; ++i) {
        WarrantyItem* item
            = makeItem(QStringLiteral("Appareil %1 \u00E9t\u00E9 / \"cuisine\"").arg(i), paris(2023, 1, 2));
        item->setNotes(QString(1500, QLatin1Char('n')) + QString::number(i));
        item->setAlertLeadDays({ 7, 30 });
    }
    context()->save();

    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, *context());
    const QByteArray written = BackupFileIO::readAll(file.url);
    // A guard on the test itself: if the document fitted in one piece, the byte comparison would
    // say nothing about writing in pieces.
    ASSERT_GT(written.size(), 2 << 20) << "the document spans several pieces";

    const BackupManifest read = store.manifest(file);
    auto items = context()->fetch<WarrantyItem>();
    // The export is read back before it is encoded again, so both sides of the byte comparison
    // have passed through the same archive types and the same rounding of dates.
    const DataTransferService::Archive exported = DataTransferService::decodeJSON(DataTransferService::json(items,
        context()->fetch<Manufacturer>(), context()->fetch<Brand>(), context()->fetch<Vendor>(),
        context()->fetch<Buyer>(), context()->fetch<EquipmentCategory>(), context()->fetch<ItemTag>()));
    EXPECT_EQ(read.archive, exported);
    EXPECT_EQ(read.attachments.size(), 3);
    // The attachments are taken from the file itself, so this line checks how the document is
    // written. Their number is checked separately just above.
    EXPECT_EQ(written, BackupManifest::encode(BackupManifest(now, BackupReason::manual, exported, read.attachments)));
    EXPECT_EQ(file.byteCount, written.size());
}

// A large store is read a few thousand items at a time: items on either side of a slice's end
// keep their warranties, extensions, tags, links and documents, and the manifest is still, byte
// for byte, the whole store's export; its restore brings back the same content.
TEST_F(BackupStoreTest, StoreReadInSlicesIsBackedUpWholeAndRestores)
{
    ModelContext& c = *context();
    Brand* brand = c.insert(std::make_unique<Brand>(QUuid::createUuid(), QStringLiteral("Marque"), std::nullopt, now));
    ItemTag* red = c.insert(
        std::make_unique<ItemTag>(QUuid::createUuid(), QStringLiteral("Cuisine"), QStringLiteral("#FF0000"), now));
    ItemTag* blue = c.insert(
        std::make_unique<ItemTag>(QUuid::createUuid(), QStringLiteral("Salon"), QStringLiteral("#0000FF"), now));
    // With slices of 2000 items these are the first item, both sides of each boundary and the
    // last. The items here carry documents, so a document lost or attached to the wrong item at a
    // boundary would show.
    const std::set<int> documented { 0, 1999, 2000, 3999, 4000, 4499 };
    for (int i = 0; i < 4500; ++i) {
        const QString title = QStringLiteral("Appareil %1").arg(i);
        if (documented.count(i)) {
            makeDocumentedItem(title, QByteArray("ticket ") + QByteArray::number(i), "garantie", "contrat");
            // A documented item already has its warranty and extension, so it skips the links
            // below.
            continue;
        }
        // The steps 3, 4, 5 and 7 share no factors, so the links meet in all combinations within
        // 420 items, bare items included. Multiples of 8 carry two tags and the other multiples of
        // 4 carry one.
        WarrantyItem* item = makeItem(title, paris(2023, 1, 2));
        if (i % 3 == 0)
            item->setBrandEntity(brand);
        if (i % 4 == 0)
            item->setTags(i % 8 == 0 ? QList<ItemTag*> { red, blue } : QList<ItemTag*> { blue });
        if (i % 5 == 0)
            addWarranty(item, WarrantyKind::seller, paris(2023, 1, 2), paris(2025, 1, 2));
        if (i % 7 == 0)
            addExtension(item, 12, 19.5);
    }
    c.save();
    // Taken before the snapshot, so a change that the backup made to the source would also appear
    // as a difference at the end.
    const std::map<QUuid, ItemContent> before = contentOf(c);

    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, c);
    const BackupManifest read = store.manifest(file);
    const DataTransferService::Archive exported
        = DataTransferService::decodeJSON(DataTransferService::json(c.fetch<WarrantyItem>(), c.fetch<Manufacturer>(),
            c.fetch<Brand>(), c.fetch<Vendor>(), c.fetch<Buyer>(), c.fetch<EquipmentCategory>(), c.fetch<ItemTag>()));
    EXPECT_EQ(BackupFileIO::readAll(file.url),
        BackupManifest::encode(BackupManifest(now, BackupReason::manual, exported, read.attachments)));
    // Six documented items with a receipt, a warranty document and a contract each give 18.
    EXPECT_EQ(read.attachments.size(), qsizetype(documented.size() * 3));
    EXPECT_FALSE(c.hasChanges());

    auto empty = VestaloomDataStore::makeInMemoryContainer();
    const BackupRestoreResult result = store.restore(read, *empty->mainContext());
    empty->mainContext()->save();
    EXPECT_EQ(result.report.createdItems, 4500);
    EXPECT_EQ(result.attachmentsRestored, qint64(documented.size() * 3));
    auto reopened = empty->newContext();
    EXPECT_EQ(contentOf(*reopened), before);
}

TEST_F(BackupStoreTest, DailyBackupIsDueAfterExactlyOneDay)
{
    BackupStore store = openStore();
    // With no backup in the folder there is nothing to measure from, so one is due at once.
    const auto first = store.snapshotIfDue(now, *context());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->reason, BackupReason::scheduled);

    // The newest backup counts whatever its reason.
    const QDateTime manualAt = now.addSecs(3600);
    store.snapshot(BackupReason::manual, manualAt, *context());
    // The wait runs from the manual backup, not from the scheduled one an hour before it. One
    // second short of a day is not enough, and a moment earlier than the newest backup, as after a
    // clock set back, is not due either.
    EXPECT_FALSE(store.snapshotIfDue(manualAt.addSecs(10 * 3600), *context()).has_value());
    EXPECT_FALSE(store.snapshotIfDue(manualAt.addSecs(86'399), *context()).has_value());
    EXPECT_FALSE(store.snapshotIfDue(manualAt.addSecs(-60), *context()).has_value());
    // The rotation kept one backup of the day, the later one.
    ASSERT_EQ(store.all().size(), 1);
    EXPECT_EQ(store.all().first().reason, BackupReason::manual);

    // The limit is inclusive: exactly 86,400 seconds is due.
    const auto due = store.snapshotIfDue(manualAt.addSecs(86'400), *context());
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(due->createdAt, manualAt.addSecs(86'400));
    // The listing puts the newest backup first, and the manual one of the previous day comes after
    // it.
    EXPECT_EQ(store.all().first().id(), due->id());
}

TEST_F(BackupStoreTest, EqualReceiptsAreOneBlobCountedOnce)
{
    // The capture has to exist before the snapshot, or the line that it writes would be missed.
    BackupLogCapture log;
    const QByteArray receipt(5000, 'x');
    for (const char* title : { "Perceuse", "Visseuse" }) {
        WarrantyItem* item = makeItem(QString::fromLatin1(title), paris(2024, 1, 1));
        item->setReceiptData(receipt);
    }
    context()->save();

    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, *context());
    const BackupManifest manifest = store.manifest(file);

    // There is one attachment per owner but a single file on disk, named by the hash of its bytes.
    EXPECT_EQ(manifest.attachments.size(), 2);
    EXPECT_EQ(blobFiles(), QStringList { BlobDigest::hashing(receipt).value() });
    // The log counts 5000 bytes of attachments, not 10,000, because the shared blob is counted
    // once. Comparing the whole list also shows that exactly one such line was written.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Sauvegarde ")),
        QStringList { QStringLiteral("Sauvegarde manual : 2 appareils, %1 octets de manifeste, 5000 octets de pièces")
                          .arg(file.byteCount) });
}

TEST_F(BackupStoreTest, SnapshotFilesArePrivate)
{
    // With a mask of 0 the system removes no permission bits, so the private modes checked below
    // must be asked for by the store itself. A usual mask could hide a missing request. The mask
    // belongs to the whole process, so it is put back straight after the snapshot.
    const mode_t previous = ::umask(0);
    makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    const BackupFile file = openStore().snapshot(BackupReason::manual, now, *context());
    ::umask(previous);

    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file.url).constData(), &info), 0);
    // The manifest can be read and written by its owner alone; the folder has the execute bit as
    // well, which a directory needs to be entered.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(BackupStoreTest, DeletingTheOnlyBackupClearsTheBlobs)
{
    makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, *context());
    // The three documents have different bytes, so they make three blobs.
    EXPECT_EQ(blobFiles().size(), 3);

    store.remove(file);

    EXPECT_TRUE(store.all().isEmpty());
    // The listing includes directories, so the purge must also remove the subfolders it has
    // emptied.
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/blobs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(store.blobs().totalBytes(), 0);
    // The file is already gone, and removing it again is reported as an error instead of being
    // passed over.
    EXPECT_THROW(store.remove(file), BackupFileError);
}

TEST_F(BackupStoreTest, UnreadableManifestStopsEveryPurgeAndIsNamed)
{
    BackupLogCapture log;
    makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    BackupStore store = openStore();
    const BackupFile kept = store.snapshot(BackupReason::manual, now, *context());
    // The name is a valid backup name but the content stops after 200 bytes. Both are listed,
    // since the listing goes by name and does not read the manifests.
    const QString truncated = BackupRotation::filename(now.addSecs(-7200), BackupReason::scheduled);
    writeFile(folder() + QLatin1Char('/') + truncated, readFile(kept.url).left(200));
    EXPECT_EQ(store.all().size(), 2);

    store.remove(kept);

    // No readable manifest names these blobs any more, but the damaged one might, so none of them
    // is removed.
    EXPECT_EQ(blobFiles().size(), 3);
    // The line names the file that held up the purge, so that someone can find it and delete it.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Manifeste illisible")),
        QStringList { QStringLiteral("Manifeste illisible, purge abandonnée : ") + truncated });
    // Once the damaged file is gone, the next purge clears the blobs nobody names.
    store.remove(store.all().first());
    EXPECT_TRUE(blobFiles().isEmpty());
}

TEST_F(BackupStoreTest, RestoringOverPresentItemsReplacesTheirDocuments)
{
    WarrantyItem* item = makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu d’origine", "garantie", "contrat");
    BackupStore store = openStore();
    const BackupFile file = store.snapshot(BackupReason::manual, now, *context());
    // Each of the three documents is changed in its own way: the receipt gets other bytes and
    // loses its extension, the warranty document is replaced, and the contract is taken away. The
    // restore has to undo all of them.
    item->setReceiptData(QByteArray("reçu remplacé"));
    item->setReceiptFileExtension(std::nullopt);
    item->warranties().first()->setDocumentData(QByteArray("autre garantie"));
    item->extensions().first()->setContractData(std::nullopt);
    context()->save();

    const BackupRestoreResult result = store.restore(store.manifest(file), *context());

    // The item is found by its identifier, so its record is counted as skipped; its documents are
    // put back all the same.
    EXPECT_EQ(result.report.createdItems, 0);
    EXPECT_EQ(result.report.skippedItems, 1);
    EXPECT_EQ(result.attachmentsRestored, 3);
    // The pointer is still the right one to look at, because the restore works on the objects of
    // this same context.
    EXPECT_EQ(item->receiptData(), QByteArray("reçu d’origine"));
    EXPECT_EQ(item->receiptFileExtension(), QStringLiteral("pdf"));
    EXPECT_EQ(item->warranties().first()->documentData(), QByteArray("garantie"));
    EXPECT_EQ(item->extensions().first()->contractData(), QByteArray("contrat"));
    // The re-attachments are left for the caller to save.
    EXPECT_TRUE(context()->hasChanges());
}

TEST_F(BackupStoreTest, MissingOrDamagedBlobsAndAbsentOwnersAreCountedNotFatal)
{
    WarrantyItem* kept = makeDocumentedItem(QStringLiteral("Lave-linge"), "reçu", "garantie", "contrat");
    WarrantyItem* gone = makeItem(QStringLiteral("Perceuse"), paris(2024, 1, 1));
    gone->setSerialNumber(QStringLiteral("PX-100"));
    gone->setReceiptData(QByteArray("reçu perceuse"));
    context()->save();
    BackupStore store = openStore();
    // The manifest is read into memory before anything is spoiled, so the losses below concern the
    // blobs and the owners and not the backup file.
    const BackupManifest manifest = store.manifest(store.snapshot(BackupReason::manual, now, *context()));

    // The document's blob is removed by hand, the contract's damaged.
    QFile::remove(*store.blobs().path(BlobDigest::hashing("garantie")));
    // The new text is as long as the old one, seven bytes, so comparing sizes would not notice it;
    // the content has to be hashed again.
    writeFile(*store.blobs().path(BlobDigest::hashing("contrat")), "CONTRAT");
    // The drill is now a record of another identifier with the same serial: a duplicate.
    context()->remove(gone);
    WarrantyItem* other = makeItem(QStringLiteral("Perceuse"), paris(2024, 1, 1));
    other->setSerialNumber(QStringLiteral("PX-100"));
    // The receipt is cleared so that its return can be seen; its blob is the one left intact.
    kept->setReceiptData(std::nullopt);
    context()->save();

    const BackupRestoreResult result = store.restore(manifest, *context());

    // Both items are skipped, the first by its identifier and the drill because its serial number
    // is already present.
    EXPECT_EQ(result.report.skippedItems, 2);
    // Of four attachments one comes back, the first item's receipt. The other three are the
    // removed blob, the damaged blob and the receipt whose owner no longer exists.
    EXPECT_EQ(result.attachmentsRestored, 1);
    EXPECT_EQ(result.attachmentsMissing, 3);
    EXPECT_EQ(kept->receiptData(), QByteArray("reçu"));
    // Attachments follow the identifier of their owner, not the duplicate test: the drill with the
    // same serial number does not inherit the old one's receipt.
    EXPECT_EQ(other->receiptData(), std::nullopt);
}

TEST_F(BackupStoreTest, SecondSnapshotInTheSameSecondReplacesTheFirst)
{
    BackupStore store = openStore();
    const BackupFile first = store.snapshot(BackupReason::manual, now, *context());
    makeItem(QStringLiteral("Four"), paris(2024, 1, 1));
    context()->save();
    // The name stops at the second, so 400 milliseconds later it is the same file.
    const BackupFile second = store.snapshot(BackupReason::manual, now.addMSecs(400), *context());

    EXPECT_EQ(first.id(), second.id());
    ASSERT_EQ(store.all().size(), 1);
    // The first backup was of an empty store and the second holds one item, so a count of 1 shows
    // which of the two is on disk.
    EXPECT_EQ(store.manifest(store.all().first()).archive.items.size(), 1);
}

TEST_F(BackupStoreTest, OtherFilesOfTheFolderAreNeverListedRotatedOrDeleted)
{
    // The files are written before any snapshot has been taken, so the folder must be created by
    // hand.
    BackupFileIO::makeFolder(folder());
    // Each name misses being a backup by a different route: a leading dot, another prefix, and an
    // extra suffix after an otherwise valid name.
    const QStringList others { QStringLiteral(".vestaloom-20200101-000000-manual.json"), QStringLiteral("export.json"),
        QStringLiteral("vestaloom-20200101-000000-manual.json.bak") };
    for (const QString& name : others)
        writeFile(folder() + QLatin1Char('/') + name, "{}");

    BackupStore store = openStore();
    // Many old backups so that the rotation removes some.
    for (int d = 60; d >= 1; --d)
        store.snapshot(BackupReason::scheduled, now.addSecs(-qint64(d) * 86'400), *context());
    // The last backup is also deleted, so the test covers the explicit removal and its purge as
    // well as the rotation.
    const BackupFile last = store.snapshot(BackupReason::manual, now, *context());
    store.remove(last);

    // No protective reason is used here, so there is no grace to add to the 11 places.
    EXPECT_LE(store.all().size(), 11);
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(folder() + QLatin1Char('/') + name)) << qPrintable(name);
    for (const BackupFile& b : store.all())
        EXPECT_FALSE(b.id().startsWith(QLatin1Char('.')));
}

TEST_F(BackupStoreTest, RotationLeavesTheBackupsItIsAskedToKeep)
{
    BackupStore store = openStore();
    // At 40 days this backup is kept for as long as there is a free place; the newer ones taken
    // below push it out.
    const BackupFile old = store.snapshot(BackupReason::manual, now.addSecs(-40 * 86'400), *context());
    // Eleven newer non-protective backups take every day and week slot.
    for (int d : { 1, 2, 3, 4, 5, 6, 7, 9, 16, 23, 30 })
        store.snapshot(BackupReason::scheduled, now.addSecs(-qint64(d) * 86'400), *context());
    ASSERT_FALSE(QFileInfo::exists(old.url));

    // All places are taken by newer backups, so this one would be removed by the very snapshot
    // that makes it. Its name is therefore worked out beforehand and passed in the set of files to
    // leave alone.
    const BackupFile chosen = store.snapshot(BackupReason::manual, now.addSecs(-41 * 86'400), *context(),
        { BackupRotation::filename(now.addSecs(-41 * 86'400), BackupReason::manual) });
    EXPECT_TRUE(QFileInfo::exists(chosen.url));
    // A backup taken just before a restore would otherwise rotate away the file about to be
    // restored; naming it again holds it through this call.
    store.snapshot(BackupReason::beforeRestore, now, *context(), { chosen.id() });
    EXPECT_TRUE(QFileInfo::exists(chosen.url));
    // The exemption lasts for one call. With no name given, the ordinary rule applies and the old
    // backup goes.
    store.snapshot(BackupReason::beforeRestore, now.addSecs(1), *context());
    EXPECT_FALSE(QFileInfo::exists(chosen.url));
}

TEST_F(BackupStoreTest, ThePurgeRemovesOnlyTheWritersOwnStaleTemporaryFiles)
{
    BackupStore store = openStore();
    // Storing a blob directly gives the test a real blob folder in which to place leftovers,
    // without needing an item or a manifest.
    const BlobDigest digest = store.blobs().store("reçu");
    const QString blobFolder = QFileInfo(*store.blobs().path(digest)).path();
    const QString manifest = QStringLiteral("vestaloom-20200101-000000-manual.json");
    struct Case {
        QString path;
        bool stale;
        bool removed;
    };
    // A leftover is recognised by a complete backup or blob name followed by a six-character
    // suffix, or by the hidden ".partial" form of such a name. Age alone is not enough, nor is the
    // suffix: "photo.jpg.Ab12Cd" is old and has the right ending, but its stem is not a name that
    // the store writes. "Ab12C" is one character short.
    const Case cases[] = {
        { folder() + "/" + manifest + ".Ab12Cd", true, true },
        { folder() + "/." + manifest + ".k3j2z9.partial", true, true },
        { blobFolder + "/" + digest.value() + ".Qw12Er", true, true },
        { folder() + "/" + manifest + ".Zz99Yy", false, false }, // a write that may still run
        { folder() + "/.notes.partial", true, false }, // the user's own files
        { folder() + "/.photo.jpg.k3j2z9.partial", true, false },
        { folder() + "/photo.jpg.Ab12Cd", true, false },
        { folder() + "/" + manifest + ".Ab12C", true, false },
        { blobFolder + "/.notes.partial", true, false },
    };
    // The age is read from the modification time, so the stale files are dated back two hours
    // while the fresh one keeps the present time.
    const QDateTime twoHoursAgo = QDateTime::currentDateTimeUtc().addSecs(-7200);
    for (const Case& c : cases) {
        writeFile(c.path, "x");
        QFile file(c.path);
        if (c.stale) {
            // Qt sets a file's time through an open handle, so the file is opened first.
            ASSERT_TRUE(
                file.open(QIODevice::ReadWrite) && file.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
        }
    }

    // Deleting a backup runs the purge; the snapshot is made only to have one to delete.
    store.remove(store.snapshot(BackupReason::manual, now, *context()));

    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << qPrintable(c.path);
}

TEST_F(BackupStoreTest, BackupFilesAreReadOnlyWhenRegularAndOfABoundedSize)
{
    BackupStore store = openStore();
    const QString device = folder() + QStringLiteral("/vestaloom-20200101-000000-manual.json");
    // Through the link the path leads to a device that never ends, so reading until the end would
    // not stop. The reported size gives no warning of this.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString pipe = folder() + QStringLiteral("/vestaloom-20200102-000000-manual.json");
    // Opening a pipe for reading normally waits for a writer. If the check came too late, this
    // test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = folder() + QStringLiteral("/vestaloom-20200103-000000-manual.json");
    writeFile(large, QByteArray(4096, ' '));

    for (const QString& path : { device, pipe }) {
        // The names are valid, so parse gives a value and the optional can be read without a test.
        // The refusal must come from opening the file, not from its name.
        const BackupFile file = *BackupRotation::parse(path, 0);
        EXPECT_THROW(store.manifest(file), BackupFileError) << qPrintable(path);
    }
    // The limit is inclusive: 4096 bytes are read under a limit of 4096 and refused under 4095,
    // with an error and not a shortened result.
    EXPECT_THROW(BackupFileIO::readAll(large, 4095), BackupFileError);
    EXPECT_EQ(BackupFileIO::readAll(large, 4096).size(), 4096);
}
