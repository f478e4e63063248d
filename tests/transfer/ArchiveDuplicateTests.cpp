// The duplicate rule of the archive import, and its index that must answer exactly as the scans.
#include "TransferFixture.h"

#include "transfer/DataTransferService.h"
#include "transfer/ItemComparisonIndex.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace DataTransferService;

// Holds two builders that take the same descriptive arguments, one for a stored item and one for
// an archive record, so that a case can set the two sides against each other. Only record() takes
// an identifier; a stored item keeps the one it was made with until a test sets another.
class ArchiveDuplicates : public TransferFixture
{
protected:
    WarrantyItem* present(const QString& title, const QString& brand, std::optional<QString> model,
        std::optional<QString> serial, const QDateTime& purchase)
    {
        WarrantyItem* item = makeItem(title, purchase);
        item->setBrand(brand);
        item->setModelNumber(model);
        item->setSerialNumber(serial);
        return item;
    }
    static ItemRecord record(const QUuid& id, const QString& title, const QString& brand, std::optional<QString> model,
        std::optional<QString> serial, const QDateTime& purchase)
    {
        ItemRecord r;
        r.id = id;
        r.title = title;
        r.brand = brand;
        r.modelNumber = model;
        r.serialNumber = serial;
        r.purchaseDate = purchase;
        return r;
    }
};

TEST_F(ArchiveDuplicates, FingerprintOfTheDocumentedExample)
{
    // Title, brand and model are trimmed, lower-cased and stripped of accents, then joined with
    // the day, whose month and day have no leading zeros. The space inside "wx 32" stays.
    EXPECT_EQ(fingerprint(QStringLiteral("  Lave-linge Série 8 \n"), QStringLiteral("Élan"), QStringLiteral("WX 32"),
                  utc(2023, 1, 5, 10, 0)),
        QStringLiteral("lave-linge serie 8|elan|wx 32|2023-1-5"));
    // A missing model or a blank title leaves no fingerprint at all, rather than one with an empty
    // part that could match other incomplete items.
    EXPECT_EQ(
        fingerprint(QStringLiteral("Four"), QStringLiteral("Bosch"), std::nullopt, utc(2023, 3, 7)), std::nullopt);
    EXPECT_EQ(
        fingerprint(QStringLiteral(" "), QStringLiteral("Bosch"), QStringLiteral("X"), utc(2023, 3, 7)), std::nullopt);
    // The purchase day is read in GMT: 23:30 in Paris on 4 January is still 4 January in GMT… and 00:30 is not.
    EXPECT_EQ(fingerprint(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), paris(2023, 1, 5, 0, 30)),
        QStringLiteral("a|b|c|2023-1-4"));
}

// The identifier counts before the serial number, and the serial number before the fingerprint.
// Each case is a record held against the same two stored items.
TEST_F(ArchiveDuplicates, GroundsAreTriedInOrder)
{
    const QDateTime day = utc(2023, 1, 5, 10, 0);
    WarrantyItem* a
        = present(QStringLiteral("Four"), QStringLiteral("Bosch"), QStringLiteral("HB"), QStringLiteral("SN-1"), day);
    // This item has no serial number, so only its identifier or its fingerprint can match. Bought
    // at 23:30 GMT, it shares the day 2023-1-5 with records dated 10:00.
    WarrantyItem* b = present(QStringLiteral("Lave-linge Série 8"), QString(), QStringLiteral("WX 32"), std::nullopt,
        utc(2023, 1, 5, 23, 30));
    // The linked brand and the brand text now differ, which shows which of the two goes into the
    // fingerprint: "ELAN" and a record's "Élan" both become "elan" and match, while "Autre texte"
    // does not.
    b->setBrandEntity(context()->create<Brand>(uuid(99), QStringLiteral("ELAN"), std::nullopt, day));
    b->setBrand(QStringLiteral("Autre texte"));
    const QList<WarrantyItem*> items { a, b };

    struct Case {
        const char* what;
        ItemRecord record;
        std::optional<DuplicateMatchReason> reason;
    };
    const Case cases[] = {
        { "same id, other serial and fingerprint",
            record(
                a->id(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("OTHER"), day),
            DuplicateMatchReason::identifier },
        { "serial differing in case, accents and padding",
            record(uuid(500), QStringLiteral("x"), QString(), std::nullopt, QStringLiteral("  sn-1\n"), day),
            DuplicateMatchReason::serialNumber },
        { "serial with an inner space",
            record(uuid(501), QStringLiteral("x"), QString(), std::nullopt, QStringLiteral("SN -1"), day),
            std::nullopt },
        { "blank serial never matches",
            record(uuid(502), QStringLiteral("x"), QString(), std::nullopt, QStringLiteral("  "), day), std::nullopt },
        { "fingerprint through the linked brand's name",
            record(uuid(503), QStringLiteral(" lave-linge serie 8"), QStringLiteral("Élan"), QStringLiteral("wx 32"),
                std::nullopt, day),
            DuplicateMatchReason::businessFingerprint },
        { "fingerprint does not use the present item's brand text",
            record(uuid(504), QStringLiteral("Lave-linge Série 8"), QStringLiteral("Autre texte"),
                QStringLiteral("WX 32"), std::nullopt, day),
            std::nullopt },
        { "another GMT day",
            record(uuid(505), QStringLiteral("Four"), QStringLiteral("Bosch"), QStringLiteral("HB"), std::nullopt,
                utc(2023, 1, 6, 0, 30)),
            std::nullopt },
        { "no model, no fingerprint",
            record(uuid(506), QStringLiteral("Four"), QStringLiteral("Bosch"), std::nullopt, std::nullopt, day),
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(duplicateReason(c.record, items), c.reason);
        // With nothing stored there is no duplicate, whatever the record holds.
        EXPECT_EQ(duplicateReason(c.record, {}), std::nullopt);
        // A new index is filled from the same items for each case and has to give the reason that
        // the scan gave.
        ItemComparisonIndex index;
        for (WarrantyItem* item : items)
            index.add(*item);
        EXPECT_EQ(index.reason(c.record), c.reason);
    }
}

// The index replaces the scans of the import; on many records drawn from a small vocabulary
// (so that every ground occurs, alone and together) it must give the scans' answer each time.
TEST_F(ArchiveDuplicates, IndexAnswersAsTheScansDo)
{
    // The fixed seed draws the same sequence on each run of a build, so the number printed on a
    // failure leads back to the same record.
    QRandomGenerator random(20240314);
    // Several spellings fold to one value, such as "Four" and "four ", or "Télé" and "TELE". The
    // empty title gives items that have no fingerprint.
    const QStringList titles { QStringLiteral("Four"), QStringLiteral("four "), QStringLiteral("Télé"),
        QStringLiteral("TELE"), QString() };
    const QStringList brands { QStringLiteral("Bosch"), QStringLiteral("BOSCH"), QStringLiteral("Sony"), QString() };
    const auto pick = [&](const QStringList& list) { return list[int(random.bounded(list.size()))]; };
    // Absent one time in three, otherwise one of the list, which may itself be blank.
    const auto maybe = [&](const QStringList& list) -> std::optional<QString> {
        return random.bounded(3) == 0 ? std::nullopt : std::optional<QString>(pick(list));
    };
    const QStringList models { QStringLiteral("A1"), QStringLiteral("a1"), QStringLiteral("B2"), QStringLiteral(" ") };
    const QStringList serials { QStringLiteral("S1"), QStringLiteral(" s1"), QStringLiteral("S2"), QStringLiteral("Ś3"),
        QString() };
    // Three days at any hour: close enough for fingerprints to meet often, with hours that must
    // not count.
    const auto day = [&] { return utc(2023, 1, 1 + int(random.bounded(3)), int(random.bounded(24))); };

    QList<WarrantyItem*> items;
    ItemComparisonIndex index;
    for (int i = 0; i < 40; ++i) {
        WarrantyItem* item = present(pick(titles), pick(brands), maybe(models), maybe(serials), day());
        // Forty items draw from sixty identifiers, so some may share one and the index has to cope
        // with repeats. The identifier is set before add(), so that the index takes the item in
        // with its final one.
        item->setId(uuid(1000 + int(random.bounded(60))));
        items.append(item);
        index.add(*item);
    }
    int matched = 0;
    for (int i = 0; i < 400; ++i) {
        // Identifiers reach up to 1119 while the items stop at 1059. About half of the records
        // therefore cannot match by identifier and go on to the serial number and the fingerprint.
        const ItemRecord r = record(
            uuid(1000 + int(random.bounded(120))), pick(titles), pick(brands), maybe(models), maybe(serials), day());
        const std::optional<DuplicateMatchReason> expected = duplicateReason(r, items);
        // Stops at the first difference, since the scan is the reference and later records would
        // add little.
        ASSERT_EQ(index.reason(r), expected) << i;
        matched += expected ? 1 : 0;
    }
    // Guards the sample itself: agreement would prove little if nearly no record matched, or if
    // all 400 did.
    EXPECT_GT(matched, 100);
    EXPECT_LT(matched, 400);
}
