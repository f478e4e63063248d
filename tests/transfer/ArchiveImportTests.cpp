// The archive import by addition and its preview: round trips, corrections, counts, and one unit.
#include "TransferFixture.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "persistence/PersistenceError.h"
#include "store/VestaloomDataStore.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/DataTransferService.h"

#include <gtest/gtest.h>

using namespace DataTransferService;

// Drives importArchive and previewImport against in-memory stores and compares reports, rows and
// pending changes. An archive comes either from exporting and decoding the fixture's small store
// or from records filled in by hand. Where an empty target is wanted beside the filled store, a
// second container is made and its main context takes the import. When a preview is compared with
// an import it runs first, because the import itself turns the archive's items into known ones.
// Save failures are armed on the container just before the import they are meant to hit.
class ArchiveImport : public TransferFixture
{
protected:
    template <class T> int count(ModelContext& c) { return c.fetchCount<T>(); }

    // Gives a record that imports without any correction: a known category, 24 months and a date
    // far from the year limit. The links stay unset, so a test overrides just the fields it is
    // about. The identifier follows from n, which lets a test find the stored row again with
    // uuid(n).
    static ItemRecord itemRecord(int n, const QString& title)
    {
        ItemRecord r;
        r.id = uuid(n);
        r.title = title;
        r.category = QStringLiteral("Autre");
        r.purchaseDate = utc(2024, 1, 1);
        r.warrantyDurationMonths = 24;
        r.currency = QStringLiteral("EUR");
        return r;
    }
};

TEST_F(ArchiveImport, ExportThenImportRecreatesTheSameRecords)
{
    makeSmallStore(*context());
    const QByteArray exported = exportAll(*context());

    // The container stays in a named variable because target refers to the main context it hands
    // out.
    auto other = VestaloomDataStore::makeInMemoryContainer();
    ModelContext& target = *other->mainContext();
    const ImportReport report = importArchive(decodeJSON(exported), target, now);
    EXPECT_EQ(report, (ImportReport { 2, 0 }));
    // Exporting the target again compares identifiers, links and values in one step, including the
    // order in which the records are written.
    EXPECT_EQ(QString::fromUtf8(exportAll(target)), QString::fromUtf8(exported));

    // New reference rows are dated by the import; the lifespan is not part of an archive.
    const QList<EquipmentCategory*> categories = target.fetch<EquipmentCategory>();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0]->createdAt(), now);
    EXPECT_EQ(categories[0]->expectedLifespanMonths(), std::nullopt);
    // No pending change is left, so the import has saved by itself and the caller need not.
    EXPECT_FALSE(target.hasChanges());
}

// The first import keeps the archive's identifiers, which is what lets the second one recognise
// both items.
TEST_F(ArchiveImport, SecondImportOfTheSameArchiveCreatesNothing)
{
    makeSmallStore(*context());
    const Archive archive = decodeJSON(exportAll(*context()));
    auto other = VestaloomDataStore::makeInMemoryContainer();
    ModelContext& target = *other->mainContext();
    importArchive(archive, target, now);

    const QByteArray before = exportAll(target);
    // The washer would also match by its serial number, yet the map holds nothing but the
    // identifier: an item is counted under one ground, and the identifier comes before the serial.
    EXPECT_EQ(previewImport(archive, target).duplicateReasons,
        (QMap<DuplicateMatchReason, qint64> { { DuplicateMatchReason::identifier, 2 } }));
    EXPECT_EQ(importArchive(archive, target, now), (ImportReport { 0, 2 }));
    EXPECT_EQ(exportAll(target), before);
    // Skipping the items is not enough: the brand, the tags and the warranty that came with them
    // must not be doubled either.
    EXPECT_EQ(count<Brand>(target), 1);
    EXPECT_EQ(count<ItemTag>(target), 2);
    EXPECT_EQ(count<DeviceWarranty>(target), 1);
}

TEST_F(ArchiveImport, PresentRowsWinAndUnknownLinksAreDropped)
{
    const SmallStore s = makeSmallStore(*context());
    Archive archive;
    // The record has the identifier of the stored Bosch but another name, so a match by identifier
    // must not rename the row.
    archive.brands
        = QList<BrandRecord> { BrandRecord { s.bosch->id(), QStringLiteral("Bosch renommé"), std::nullopt } };
    ItemRecord linked = itemRecord(300, QStringLiteral("Four"));
    linked.brand = QStringLiteral("Bosch renommé");
    linked.brandID = s.bosch->id();
    // One tag is stored and the other, uuid(404), is in neither the store nor the archive.
    linked.tagIDs = QList<QUuid> { uuid(404), s.maison->id() };
    ItemRecord orphan = itemRecord(301, QStringLiteral("Hotte"));
    // This item names a brand and a category by identifiers that lead nowhere. The import must
    // still take it.
    orphan.brand = QStringLiteral("Sans ligne");
    orphan.brandID = uuid(405);
    orphan.categoryID = uuid(406);
    archive.items = { linked, orphan };

    EXPECT_EQ(importArchive(archive, *context(), now), (ImportReport { 2, 0 }));
    // The stored name wins over the record's.
    EXPECT_EQ(s.bosch->name(), QStringLiteral("Bosch"));
    EXPECT_EQ(count<Brand>(*context()), 1);
    const QList<WarrantyItem*> items = context()->fetch<WarrantyItem>(
        { [](const WarrantyItem& i) { return i.id() == uuid(300) || i.id() == uuid(301); }, {}, {} });
    ASSERT_EQ(items.size(), 2);
    // The fetch asks for no sort order, so the two items are told apart by identifier and not by
    // position.
    for (WarrantyItem* item : items) {
        if (item->id() == uuid(300)) {
            EXPECT_EQ(item->brandEntity(), s.bosch);
            // The unknown tag is left out and the known one stays, so one dead link does not cost
            // the item its others.
            EXPECT_EQ(item->tags(), QList<ItemTag*> { s.maison });
        } else {
            EXPECT_EQ(item->brandEntity(), nullptr);
            // The free brand text survives although its link was dropped, so the name is not lost.
            EXPECT_EQ(item->brand(), QStringLiteral("Sans ligne"));
            EXPECT_EQ(item->categoryEntity(), nullptr);
        }
    }
}

TEST_F(ArchiveImport, CorrectsValuesThatDoNotFit)
{
    Archive archive;
    // The first three fields go into the archive, the last three are what the store must hold
    // afterwards.
    struct Case {
        qint64 months;
        const char* category;
        const char* kind;
        qint64 storedMonths;
        ItemCategory storedCategory;
        WarrantyKind storedKind;
    };
    // Lengths from 1 to 1200 months are kept, both ends included; 0, -3 and 1201 become 24.
    // Categories and kinds must match in case and accents: "informatique" falls back to other, and
    // "Legale" or "LÉGALE" to manufacturer.
    const Case cases[] = {
        { 0, "Informatique", "Légale", 24, ItemCategory::computing, WarrantyKind::legal },
        { -3, "Computing", "Legale", 24, ItemCategory::other, WarrantyKind::manufacturer },
        { 1201, "informatique", "LÉGALE", 24, ItemCategory::other, WarrantyKind::manufacturer },
        { 1, "Audio/Vidéo", "Vendeur", 1, ItemCategory::audioVideo, WarrantyKind::seller },
        { 1200, "Autre", "Extension", 1200, ItemCategory::other, WarrantyKind::supplemental },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Items get uuid(400 + n) and their warranties uuid(450 + n), so the row number of the
        // table leads back to the stored item in the loop below.
        ItemRecord r = itemRecord(400 + n, QStringLiteral("Objet %1").arg(n));
        r.warrantyDurationMonths = c.months;
        r.category = QString::fromUtf8(c.category);
        r.warranties = QList<WarrantyRecord> { WarrantyRecord { uuid(450 + n), QString::fromUtf8(c.kind), QString(),
            utc(2024, 1, 1), utc(2025, 1, 1), std::nullopt, std::nullopt, std::nullopt } };
        archive.items.append(r);
        ++n;
    }
    // A title of blanks and a line feed counts as no name.
    ItemRecord nameless = itemRecord(499, QStringLiteral(" \n"));
    archive.items.append(nameless);

    const ImportPreview preview = previewImport(archive, *context());
    // Three records have an invalid length, but the warning appears once: warnings tell kinds of
    // problem, not records.
    EXPECT_EQ(preview.warnings,
        (QStringList { QStringLiteral("Une sauvegarde contient un équipement sans nom."),
            QStringLiteral("Une durée de garantie invalide sera remplacée par 24 mois.") }));
    EXPECT_FALSE(preview.isValid());

    // An archive that the preview calls invalid is still imported. The preview informs, and the
    // corrections are made here.
    importArchive(archive, *context(), now);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const QList<WarrantyItem*> found = context()->fetch<WarrantyItem>(
            { [&](const WarrantyItem& item) { return item.id() == uuid(400 + i); }, {}, {} });
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->warrantyDurationMonths(), cases[i].storedMonths);
        EXPECT_EQ(found[0]->category(), cases[i].storedCategory);
        ASSERT_EQ(found[0]->warranties().size(), 1);
        EXPECT_EQ(found[0]->warranties()[0]->kind(), cases[i].storedKind);
        // The records say nothing of lifecycle, sample flag or alerts, so these are the values an
        // import fills in: active, no sample and no alert days.
        EXPECT_EQ(found[0]->lifecycle(), LifecycleStatus::active);
        EXPECT_FALSE(found[0]->isSampleData());
        EXPECT_TRUE(found[0]->alertLeadDays().isEmpty());
    }
}

TEST_F(ArchiveImport, AnItemWhoseWarrantyWouldEndAfter9999StopsTheImportByName)
{
    struct Case {
        const char* name;
        QDateTime purchase;
        qint64 months;
        bool imported;
    };
    // The limit applies to the end of the warranty, not to the purchase. 31/12/9997 plus 24 months
    // is 31/12/9999 and fits; 30/11/9999 plus 1 month is 30/12/9999 and fits. The length is
    // corrected before the check: 0 is read as 24, which takes 01/01/9999 to 01/01/10001.
    const Case cases[] = {
        { "31/12/9997 and 24 months", utc(9997, 12, 31), 24, true },
        { "31/12/9999 and 24 months", utc(9999, 12, 31), 24, false },
        { "an invalid length read as 24 months", utc(9999, 1, 1), 0, false },
        { "1 month before the end", utc(9999, 11, 30), 1, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so the zero counts below cannot be upset by an earlier case
        // that was imported.
        auto store = VestaloomDataStore::makeInMemoryContainer();
        ModelContext& target = *store->mainContext();
        Archive archive;
        archive.manufacturers = { ManufacturerRecord {
            uuid(600 + n), QStringLiteral("Bosch"), std::nullopt, std::nullopt, std::nullopt } };
        // The faultless item stands first and the late one second, so a refusal that came only
        // after storing the first would show.
        archive.items = { itemRecord(610 + n, QStringLiteral("Four")), itemRecord(620 + n, QStringLiteral("Horloge")) };
        archive.items[1].purchaseDate = c.purchase;
        archive.items[1].warrantyDurationMonths = c.months;
        ++n;
        if (c.imported) {
            EXPECT_EQ(importArchive(archive, target, now), (ImportReport { 2, 0 }));
            continue;
        }
        try {
            importArchive(archive, target, now);
            // Reached only if nothing was thrown; without this line a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "imported";
        } catch (const ArchiveCodingError& error) {
            // The message must name the item, since an archive can hold many and the user has to
            // find the one to change.
            EXPECT_EQ(error.message(),
                QStringLiteral("L’équipement « Horloge » ne peut pas être importé. La garantie se terminerait après "
                               "l’an 9999 : choisissez une date d’achat plus ancienne ou une durée plus courte."));
        }
        // Nothing of the archive came in, not even the item before it or its references.
        EXPECT_EQ(count<WarrantyItem>(target), 0);
        EXPECT_EQ(count<Manufacturer>(target), 0);
        EXPECT_FALSE(target.hasChanges());
    }

    // A year past 9999 does not even read.
    Archive one;
    one.items = { itemRecord(630, QStringLiteral("Horloge")) };
    // The date is replaced in the encoded text, so the decoder meets the five-digit year as a file
    // would hold it.
    const QByteArray year10000 = encodeArchive(one).replace("2024-01-01T00:00:00Z", "10000-01-01T00:00:00Z");
    try {
        decodeJSON(year10000);
        ADD_FAILURE() << "read";
    } catch (const ArchiveCodingError& error) {
        // The error names the field that could not be read.
        EXPECT_TRUE(error.message().contains(QStringLiteral("purchaseDate"))) << error.message().toStdString();
    }
}

// A generated archive with duplicates on every ground, within the archive and against the
// store: the preview promises exactly what the import then does.
TEST_F(ArchiveImport, PreviewCountsEqualTheImportsOnAGeneratedArchive)
{
    const SmallStore s = makeSmallStore(*context());
    Archive archive = decodeJSON(exportAll(*context())); // both items: skipped by identifier
    // The arrow needs a brand list to be present. It is, because the exported store has a brand.
    archive.brands->append(BrandRecord { uuid(800), QStringLiteral("Miele"), std::nullopt });
    for (int i = 0; i < 60; ++i) {
        // Titles, models and days repeat every 25 records, and the brand alternates. Records 1 and
        // 51 are both "Appareil 1", M1, Miele, bought on 2 January 2024, at 1 and 3 o'clock.
        ItemRecord r = itemRecord(1000 + i, QStringLiteral("Appareil %1").arg(i % 25));
        r.brand = i % 2 ? QStringLiteral("Miele") : QStringLiteral("Bosch");
        r.modelNumber = QStringLiteral("M%1").arg(i % 25);
        r.purchaseDate = utc(2024, 1, 1 + i % 25, i % 24);
        // Three serials are shared out: records 7 and 28 both get sn-1.
        if (i % 7 == 0)
            r.serialNumber = QStringLiteral("sn-%1").arg(i % 3);
        // Comes after the sn- serials and replaces them where both apply, as for record 0.
        if (i % 11 == 0)
            r.serialNumber = QStringLiteral(" fd 0412 00817 "); // the washer's serial
        // Record 13 takes uuid(1012) from record 12. Record 0 gets uuid(999), which no generated
        // record has.
        if (i % 13 == 0)
            r.id = uuid(1000 + i - 1); // repeats the previous record's identifier
        // Brand text and brand link are set together to the same name. The preview reads the text
        // and the import the link, so the equal counts below depend on the two agreeing.
        if (i % 5 == 0) {
            r.brand = QStringLiteral("Miele");
            r.brandID = uuid(800);
        }
        if (i % 9 == 0)
            r.warrantyDurationMonths = 0;
        archive.items.append(r);
    }
    const int itemsBefore = context()->fetchCount<WarrantyItem>();

    const ImportPreview preview = previewImport(archive, *context());
    // The dry run must leave nothing pending, or the import's save would store it.
    EXPECT_FALSE(context()->hasChanges());
    const ImportReport report = importArchive(archive, *context(), now);

    EXPECT_EQ(preview.archiveItemCount, archive.items.size());
    EXPECT_EQ(preview.itemsToCreate, report.createdItems);
    EXPECT_EQ(preview.itemsToSkip, report.skippedItems);
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), itemsBefore + report.createdItems);
    // Guards the test itself: if the generated records no longer hit some ground, equal counts
    // would prove less than they claim.
    for (DuplicateMatchReason reason : allDuplicateMatchReasons())
        EXPECT_GT(preview.duplicateReasons.value(reason), 0) << rawValue(reason).toStdString();
    // Records 0, 9, 18 and so on to 54 have a length of 0, and together they give one warning.
    EXPECT_EQ(preview.warnings.size(), 1);
    // The skipped records spell the serial in small letters with blanks around it; the stored
    // spelling stays.
    EXPECT_EQ(s.washer->serialNumber(), QStringLiteral("FD 0412 00817"));
}

// The preview compares records by their brand text, the import by the linked brand's name: for
// a record whose text and link disagree, the two may count differently (an accepted limit of
// the dry run, which reads item records only).
TEST_F(ArchiveImport, PreviewComparesTheBrandTextWhereTheImportComparesTheLink)
{
    Archive archive;
    archive.brands = QList<BrandRecord> { BrandRecord { uuid(800), QStringLiteral("Miele"), std::nullopt } };
    // Text and link disagree here: the preview sees "Ancienne marque", the import sees Miele.
    ItemRecord first = itemRecord(301, QStringLiteral("Four"));
    first.brand = QStringLiteral("Ancienne marque");
    first.brandID = uuid(800);
    first.modelNumber = QStringLiteral("H7");
    // Has no link, so its text stands for the brand in both. Title and model equal those of the
    // first record.
    ItemRecord second = itemRecord(302, QStringLiteral("Four"));
    second.brand = QStringLiteral("Miele");
    second.modelNumber = QStringLiteral("H7");
    archive.items = { first, second };

    EXPECT_EQ(previewImport(archive, *context()).itemsToCreate, 2);
    // For the import both are a Miele "Four" H7, so the second is a duplicate of the first and is
    // skipped.
    EXPECT_EQ(importArchive(archive, *context(), now), (ImportReport { 1, 1 }));
}

TEST_F(ArchiveImport, EmptyArchiveSavesAndReportsNothing)
{
    const Archive empty;
    const ImportPreview preview = previewImport(empty, *context());
    EXPECT_EQ(preview, ImportPreview {});
    // Having nothing to import is not a problem in itself: no warning and no invalid preview.
    EXPECT_TRUE(preview.isValid());
    EXPECT_EQ(importArchive(empty, *context(), now), ImportReport {});
}

TEST_F(ArchiveImport, FailedSaveLeavesTheContextAsItWas)
{
    const SmallStore s = makeSmallStore(*context());
    const QByteArray before = exportAll(*context());
    Archive archive;
    archive.brands = QList<BrandRecord> { BrandRecord { uuid(800), QStringLiteral("Miele"), std::nullopt } };
    ItemRecord r = itemRecord(900, QStringLiteral("Four"));
    // The link to a stored brand matters: it also puts the new item into the brand's own list,
    // which the undo has to restore.
    r.brandID = s.bosch->id();
    r.extensions = { ExtensionRecord { uuid(901), QStringLiteral("Darty"), 10.0, 12, utc(2024, 1, 1), false,
        std::nullopt, std::nullopt, std::nullopt } };
    archive.items = { r };

    // Armed after the store is filled and the archive built, so the failure strikes the import's
    // save.
    container()->failNextSave();
    EXPECT_THROW(importArchive(archive, *context(), now), PersistenceError);

    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(exportAll(*context()), before);
    // Bosch lists the washer alone again, with no trace of the item that was not saved.
    EXPECT_EQ(s.bosch->items(), QList<WarrantyItem*> { s.washer });
    // A later unrelated save stores nothing of the failed import.
    s.radio->setTitle(QStringLiteral("Radio"));
    context()->save();
    // Two items, one brand and one extension are exactly what the small store had.
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 2);
    EXPECT_EQ(context()->fetchCount<Brand>(), 1);
    EXPECT_EQ(context()->fetchCount<WarrantyExtension>(), 1);
}

TEST_F(ArchiveImport, FailedImportKeepsChangesThatWerePendingBeforeIt)
{
    const SmallStore s = makeSmallStore(*context());
    // Deliberately left unsaved, so the context already has a change when the import starts.
    s.radio->setTitle(QStringLiteral("Radio du grenier"));
    Archive archive;
    ItemRecord r = itemRecord(900, QStringLiteral("Four"));
    r.brandID = s.bosch->id();
    archive.brands = QList<BrandRecord> { BrandRecord { uuid(800), QStringLiteral("Miele"), std::nullopt } };
    archive.items = { r };

    container()->failNextSave();
    EXPECT_THROW(importArchive(archive, *context(), now), PersistenceError);

    // The undo may take back only what the import did. Discarding all pending changes would lose
    // this title.
    EXPECT_EQ(s.radio->title(), QStringLiteral("Radio du grenier"));
    EXPECT_EQ(context()->insertedModels().size(), 0);
    EXPECT_EQ(s.bosch->items(), QList<WarrantyItem*> { s.washer });
    // The user's change can still be saved, and the counts show that no item or brand goes in with
    // it.
    context()->save();
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 2);
    EXPECT_EQ(context()->fetchCount<Brand>(), 1);
}
