// The JSON archive's document form: exact bytes written, and what the strict reader accepts.
#include "transfer/ArchiveCoding.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/JsonReader.h"

#include "support/ModelPrinting.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>
#include <limits>

using namespace DataTransferService;

namespace
{

// Takes hexadecimal digits in either case, as the comparison is by value. Text that is no UUID
// would give a null one without any error.
QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// Built in UTC, so the machine's own time zone has no part in the results.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// One record of every kind, with optionals present and absent.
Archive sampleArchive()
{
    Archive a;
    // The last two values show the difference between absent and empty: nullopt leaves no
    // "supportPhone" key, while the empty text is written as "notes" : "".
    a.manufacturers = { ManufacturerRecord { uuid("0b9f7c1e-0000-4000-8000-000000000001"),
        QStringLiteral("BSH Hausgeräte"), QStringLiteral("https://bsh.example/fr"), std::nullopt, QString() } };
    a.brands = QList<BrandRecord> { BrandRecord {
        uuid("0b9f7c1e-0000-4000-8000-000000000002"), QStringLiteral("Bosch"), std::nullopt } };
    // Present but empty, which is written as [] and must read back as an empty list and not as
    // nullopt.
    a.vendors = QList<VendorRecord> {};
    a.buyers = QList<BuyerRecord> { BuyerRecord { uuid("0b9f7c1e-0000-4000-8000-000000000003"), QStringLiteral("Léa"),
        QStringLiteral("Fontaine"), std::nullopt } };
    a.categories = QList<CategoryRecord> { CategoryRecord { uuid("0b9f7c1e-0000-4000-8000-000000000004"),
        QStringLiteral("Cuisine"), QStringLiteral("shippingbox"), QStringLiteral("#4A90E2") } };
    a.tags = QList<TagRecord> { TagRecord {
        uuid("0b9f7c1e-0000-4000-8000-000000000005"), QStringLiteral("Maison"), QStringLiteral("#6C5CE7") } };

    ItemRecord item;
    item.id = uuid("0b9f7c1e-0000-4000-8000-0000000000aa");
    // Holds a quote, a tab and a slash, each of which the writer has to escape.
    item.title = QStringLiteral("Lave-linge \"Série 8\"\t1/2");
    item.category = QStringLiteral("Électroménager");
    item.brand = QStringLiteral("Bosch");
    item.manufacturerID = uuid("0b9f7c1e-0000-4000-8000-000000000001");
    item.serialNumber = QStringLiteral("FD 0412 00817");
    // The 750 milliseconds have no place in the written form, which stops at the second. A test
    // that compares the archive read back with this one must first take them off.
    item.purchaseDate = utc(2024, 3, 14, 9, 30, 0, 750);
    item.warrantyDurationMonths = 24;
    item.purchasePrice = 899.0;
    item.currency = QStringLiteral("EUR");
    item.vendor = QString();
    item.extensions = { ExtensionRecord { uuid("0b9f7c1e-0000-4000-8000-0000000000bb"), QStringLiteral("Darty"), 79.99,
        36, utc(2026, 3, 14), true, 12, utc(2027, 3, 14), std::nullopt } };
    item.warranties = QList<WarrantyRecord> { WarrantyRecord { uuid("0b9f7c1e-0000-4000-8000-0000000000cc"),
        QStringLiteral("Légale"), QStringLiteral("Boulanger"), utc(2024, 3, 14), utc(2026, 3, 14), std::nullopt, 30,
        std::nullopt } };
    item.brandID = uuid("0b9f7c1e-0000-4000-8000-000000000002");
    item.tagIDs = QList<QUuid> { uuid("0b9f7c1e-0000-4000-8000-000000000005") };
    item.alertLeadDays = QList<qint64> { 30, 7 };
    item.isSampleData = false;
    // Small enough to be written with an exponent, as 1e-05, whereas the price of 899.0 is written
    // as 899 with no decimal part.
    item.replacementValue = 1e-05;
    item.lifecycle = QStringLiteral("Actif");
    a.items = { item };
    return a;
}

} // namespace

TEST(ArchiveFormat, WritesSortedPrettyPrintedUtf8WithEscapedSlashes)
{
    // Keys are sorted by name at each level, whatever the order of the fields in the records.
    // Identifiers come out in upper case although they were given in lower case, and accented
    // letters are written as they are, not as escapes.
    const QString expected = QStringLiteral(R"({
  "brands" : [
    {
      "id" : "0B9F7C1E-0000-4000-8000-000000000002",
      "name" : "Bosch"
    }
  ],
  "buyers" : [
    {
      "firstName" : "Léa",
      "id" : "0B9F7C1E-0000-4000-8000-000000000003",
      "lastName" : "Fontaine"
    }
  ],
  "categories" : [
    {
      "colorHex" : "#4A90E2",
      "id" : "0B9F7C1E-0000-4000-8000-000000000004",
      "name" : "Cuisine",
      "symbol" : "shippingbox"
    }
  ],
  "items" : [
    {
      "alertLeadDays" : [
        30,
        7
      ],
      "brand" : "Bosch",
      "brandID" : "0B9F7C1E-0000-4000-8000-000000000002",
      "category" : "Électroménager",
      "currency" : "EUR",
      "extensions" : [
        {
          "cost" : 79.99,
          "durationMonths" : 36,
          "id" : "0B9F7C1E-0000-4000-8000-0000000000BB",
          "isRenewable" : true,
          "nextRenewalDate" : "2027-03-14T00:00:00Z",
          "provider" : "Darty",
          "renewalFrequencyMonths" : 12,
          "startDate" : "2026-03-14T00:00:00Z"
        }
      ],
      "id" : "0B9F7C1E-0000-4000-8000-0000000000AA",
      "isSampleData" : false,
      "lifecycle" : "Actif",
      "manufacturerID" : "0B9F7C1E-0000-4000-8000-000000000001",
      "purchaseDate" : "2024-03-14T09:30:00Z",
      "purchasePrice" : 899,
      "replacementValue" : 1e-05,
      "serialNumber" : "FD 0412 00817",
      "tagIDs" : [
        "0B9F7C1E-0000-4000-8000-000000000005"
      ],
      "title" : "Lave-linge \"Série 8\"\t1\/2",
      "vendor" : "",
      "warranties" : [
        {
          "alertLeadDays" : 30,
          "endDate" : "2026-03-14T00:00:00Z",
          "id" : "0B9F7C1E-0000-4000-8000-0000000000CC",
          "kind" : "Légale",
          "providerName" : "Boulanger",
          "startDate" : "2024-03-14T00:00:00Z"
        }
      ],
      "warrantyDurationMonths" : 24
    }
  ],
  "manufacturers" : [
    {
      "id" : "0B9F7C1E-0000-4000-8000-000000000001",
      "name" : "BSH Hausgeräte",
      "notes" : "",
      "websiteURL" : "https:\/\/bsh.example\/fr"
    }
  ],
  "tags" : [
    {
      "colorHex" : "#6C5CE7",
      "id" : "0B9F7C1E-0000-4000-8000-000000000005",
      "name" : "Maison"
    }
  ],
  "vendors" : []
})");
    EXPECT_EQ(text(encodeArchive(sampleArchive())), expected);
}

TEST(ArchiveFormat, ReadsBackWhatItWroteExceptTheFractionOfASecond)
{
    const Archive written = sampleArchive();
    Archive expected = written;
    // The copy differs from what was written in this one field, so the full comparison below fails
    // on any other loss.
    expected.items[0].purchaseDate = utc(2024, 3, 14, 9, 30, 0);

    const Archive read = decodeJSON(encodeArchive(written));
    // The date and the title are compared on their own first because the comparison of whole
    // archives only says that they differ, not where.
    EXPECT_EQ(read.items[0].purchaseDate, utc(2024, 3, 14, 9, 30, 0));
    EXPECT_EQ(read.items[0].title, written.items[0].title);
    EXPECT_TRUE(read == expected);
    // Written again, the document is byte for byte the same.
    EXPECT_EQ(encodeArchive(read), encodeArchive(expected));
}

TEST(ArchiveFormat, ReadsBackTextsLongerThanTheRoomSetAsideForThem)
{
    // Every kind of escape and of UTF-8 length, repeated far past the writer's first reservation.
    QString unit = QStringLiteral("a\"\\/\b\f\n\r\t\u0001é€");
    // Outside the 16-bit range, so it takes two units in a QString and four bytes in UTF-8. With
    // it the unit is 14 QChars long, and the full text 280,000.
    unit += QString::fromUcs4(U"\U0001F527");
    QString longText;
    for (int i = 0; i < 20000; ++i)
        longText += unit;
    Archive written = sampleArchive();
    // A whole second, so that the archive read back can equal the written one without any
    // exception.
    written.items[0].purchaseDate = utc(2024, 3, 14, 9, 30, 0);
    written.items[0].receiptOCRText = longText;
    // The copy already carries the long receipt text, so the document holds it three times once
    // the title is set too. The two items also share an identifier, which the reader accepts.
    written.items.append(written.items[0]);
    written.items[1].title = longText;

    const QByteArray json = encodeArchive(written);
    const Archive read = decodeJSON(json);
    EXPECT_EQ(read.items[1].title, longText);
    EXPECT_TRUE(read == written);
    // Control characters are written as escapes, so a zero byte could only be reserved room that
    // was never filled.
    EXPECT_EQ(json.indexOf('\0'), -1);
}

TEST(ArchiveFormat, ReadsBackADocumentGrownPastSeveralLargeBuffers)
{
    // Tens of megabytes where a few hundred kilobytes were set aside: the buffer is moved several
    // times while the pages ahead of the writing are being faulted in.
    QString notes;
    // Each sentence takes 35 bytes plus its number once accents and the escaped slash are counted,
    // which makes about 155,000 bytes of notes. The 120 items below bring the document to some
    // 18.6 million bytes.
    for (int i = 0; i < 4000; ++i)
        notes += QStringLiteral("Révision %1 : joint/porte changé. ").arg(i);
    Archive written = sampleArchive();
    written.items[0].purchaseDate = utc(2024, 3, 14, 9, 30, 0);
    const ItemRecord model = written.items[0];
    for (int i = 0; i < 120; ++i) {
        // Each copy gets its own identifier and a number at the end of its notes, so items swapped
        // or overwritten during a move of the buffer would show in the comparison.
        ItemRecord item = model;
        item.id = QUuid::createUuid();
        item.notes = notes + QString::number(i);
        written.items.append(item);
    }

    const QByteArray json = encodeArchive(written);
    // 16 MiB, or 16,777,216 bytes. A shorter document would not put the growth of the buffer to
    // the test, so the rest is then not run.
    ASSERT_GT(json.size(), 16 << 20);
    EXPECT_EQ(json.indexOf('\0'), -1);
    const Archive read = decodeJSON(json);
    EXPECT_EQ(read.items.last().notes, notes + QStringLiteral("119"));
    EXPECT_TRUE(read == written);
    EXPECT_EQ(encodeArchive(read), json);
}

TEST(ArchiveFormat, EmptyArchiveHasAllSevenKeysWithEmptyArrays)
{
    Archive a;
    // Manufacturers and items are plain lists and start empty; these five are optional, so each is
    // given an empty list.
    a.brands = QList<BrandRecord> {};
    a.vendors = QList<VendorRecord> {};
    a.buyers = QList<BuyerRecord> {};
    a.categories = QList<CategoryRecord> {};
    a.tags = QList<TagRecord> {};
    // An empty list stays on one line with no space between its brackets, and the document ends at
    // the closing brace without a line break.
    EXPECT_EQ(text(encodeArchive(a)),
        QStringLiteral("{\n  \"brands\" : [],\n  \"buyers\" : [],\n  \"categories\" : [],\n"
                       "  \"items\" : [],\n  \"manufacturers\" : [],\n  \"tags\" : [],\n"
                       "  \"vendors\" : []\n}"));
}

TEST(ArchiveFormat, WritesDatesBeforeNineteenSeventyInTheSecondTheyFallIn)
{
    Archive a;
    ItemRecord item;
    // One millisecond before 1970. Dividing -1 by 1000 towards zero would give second 0 and the
    // date 1970-01-01; the writer has to round down to second -1.
    item.purchaseDate = QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC); // 1969-12-31T23:59:59.999Z
    a.items = { item };
    EXPECT_TRUE(text(encodeArchive(a)).contains(QStringLiteral("\"purchaseDate\" : \"1969-12-31T23:59:59Z\"")));
}

TEST(ArchiveFormat, WritesEveryDayOfTheRangeAndRefusesWhatLiesOutside)
{
    // Writes an archive of one otherwise empty item and cuts the date out of the text, to compare
    // what stands in the document itself.
    const auto written = [](const QDateTime& instant) {
        Archive a;
        ItemRecord item;
        item.purchaseDate = instant;
        a.items = { item };
        const QString json = text(encodeArchive(a));
        // The text searched for is 18 characters long, so this is the first character of the date;
        // the next quote ends it.
        const qsizetype at = json.indexOf(QStringLiteral("\"purchaseDate\" : \"")) + 18;
        return json.mid(at, json.indexOf(QLatin1Char('"'), at) - at);
    };
    // The edges of the range and of the calendar: 1600 and 2000 are leap years and 1900 is not.
    // The last millisecond of 9999 must be cut, as rounding up would leave the range. The last
    // case, 01:30 at one hour ahead of UTC, has to be written as 00:30.
    const struct {
        QDateTime instant;
        const char* expected;
    } cases[] = {
        { utc(1, 1, 1), "0001-01-01T00:00:00Z" },
        { utc(9999, 12, 31, 23, 59, 59, 999), "9999-12-31T23:59:59Z" },
        { utc(1600, 2, 29, 12), "1600-02-29T12:00:00Z" },
        { utc(1900, 3, 1), "1900-03-01T00:00:00Z" },
        { utc(2000, 2, 29, 23, 59, 59), "2000-02-29T23:59:59Z" },
        { QDateTime(QDate(2024, 3, 14), QTime(1, 30), QTimeZone(3600)), "2024-03-14T00:30:00Z" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.instant), QLatin1String(c.expected)) << c.expected;
    // Every day from year 1 to 9999 in steps of a prime number of days, against the calendar.
    for (qint64 day = QDate(1, 1, 1).toJulianDay(); day <= QDate(9999, 12, 31).toJulianDay(); day += 997) {
        // Hours, minutes and seconds of one digit show whether each is padded with a zero.
        const QDateTime instant(QDate::fromJulianDay(day), QTime(7, 8, 9), Qt::UTC);
        // Qt's own ISO form serves as the independent reference, and the loop stops at the first
        // day that differs.
        ASSERT_EQ(written(instant), instant.toString(Qt::ISODate)) << day;
    }

    // One second before the range, one second after it, and an invalid date, which has no instant
    // to write.
    const QDateTime outside[] = { utc(1, 1, 1).addSecs(-1), utc(9999, 12, 31, 23, 59, 59).addSecs(1), QDateTime() };
    for (const QDateTime& instant : outside) {
        Archive a;
        ItemRecord item;
        item.purchaseDate = instant;
        a.items = { item };
        EXPECT_THROW(encodeArchive(a), ArchiveCodingError) << instant.toString(Qt::ISODate).toStdString();
    }
}

TEST(ArchiveFormat, RefusesToWriteAmountsThatAreNotFinite)
{
    const double values[] = { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN() };
    for (double value : values) {
        // Goes through the three amounts of an item and the cost of an extension, so a new amount
        // field needs a case of its own here.
        for (int where = 0; where < 4; ++where) {
            SCOPED_TRACE(where);
            // A new archive for each round, so that exactly one amount is not finite and the
            // refusal can only come from it.
            Archive a = sampleArchive();
            switch (where) {
            case 0:
                a.items[0].purchasePrice = value;
                break;
            case 1:
                a.items[0].replacementValue = value;
                break;
            case 2:
                a.items[0].resalePrice = value;
                break;
            case 3:
                a.items[0].extensions[0].cost = value;
                break;
            }
            EXPECT_THROW(encodeArchive(a), ArchiveCodingError);
        }
    }
}

namespace
{

// A minimal valid item, to which cases add or change members.
const char* const kItem = R"("brand" : "", "category" : "Autre", "currency" : "EUR", "extensions" : [],
    "id" : "0b9f7c1e-0000-4000-8000-0000000000aa", "purchaseDate" : "2024-03-14T09:30:00Z", "title" : "Four",
    "warrantyDurationMonths" : 24)";

// The top members are put before "items" and must bring their own comma at the end; the item
// members go inside the braces of a single item. Both are filled in by one arg() call, so a
// percent sign in the first is not taken for a place marker.
QByteArray document(const QString& itemMembers, const QString& topMembers = QString())
{
    return QStringLiteral(R"({"manufacturers" : [], %1 "items" : [{%2}]})").arg(topMembers, itemMembers).toUtf8();
}

} // namespace

TEST(ArchiveFormat, ReadsWhatTheFormatTolerates)
{
    // Lower-case UUIDs, absent optional lists, null optionals and undeclared keys.
    const Archive a = decodeJSON(document(QString::fromUtf8(kItem) + QStringLiteral(R"(, "purchasePrice" : null,
        "vendor" : null, "brandID" : "0b9f7c1e-0000-4000-8000-00000000000f", "somethingNew" : {"x" : [1, 2]})"),
        QStringLiteral(R"("version" : 3,)")));
    ASSERT_EQ(a.items.size(), 1);
    const ItemRecord& item = a.items[0];
    // Written in upper case here and in lower case in the document: the two are equal because
    // identifiers compare by value.
    EXPECT_EQ(item.id, uuid("0B9F7C1E-0000-4000-8000-0000000000AA"));
    EXPECT_EQ(item.brandID, uuid("0B9F7C1E-0000-4000-8000-00000000000F"));
    // The first two were given as null, the others were left out, and both ways end as nullopt. A
    // missing list is thus told apart from an empty one.
    EXPECT_EQ(item.purchasePrice, std::nullopt);
    EXPECT_EQ(item.vendor, std::nullopt);
    EXPECT_EQ(item.warranties, std::nullopt);
    EXPECT_EQ(item.tagIDs, std::nullopt);
    EXPECT_EQ(item.alertLeadDays, std::nullopt);
    EXPECT_EQ(item.isSampleData, std::nullopt);
    EXPECT_EQ(item.lifecycle, std::nullopt);
    EXPECT_EQ(a.brands, std::nullopt);
    EXPECT_EQ(a.tags, std::nullopt);
}

TEST(ArchiveFormat, ReadsNumbersByTheirValue)
{
    struct Case {
        const char* members;
        qint64 months;
        std::optional<double> price;
    };
    // Whole numbers may be written as 24.0 or 2.4e1. The two limits of qint64 must come through
    // exactly, which a double cannot do: 9223372036854775807 would be rounded to the next value,
    // already out of range. An amount too small for a double, such as 1e-400, becomes 0 and is not
    // refused.
    const Case cases[] = {
        { R"("warrantyDurationMonths" : 24, "purchasePrice" : 899)", 24, 899.0 },
        { R"("warrantyDurationMonths" : 24.0, "purchasePrice" : 1e-05)", 24, 1e-05 },
        { R"("warrantyDurationMonths" : 2.4e1, "purchasePrice" : -0.5)", 24, -0.5 },
        { R"("warrantyDurationMonths" : -9223372036854775808)", std::numeric_limits<qint64>::min(), std::nullopt },
        { R"("warrantyDurationMonths" : 9223372036854775807)", std::numeric_limits<qint64>::max(), std::nullopt },
        { R"("warrantyDurationMonths" : 1, "purchasePrice" : 1e-400)", 1, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // Later duplicate keys replace earlier ones, as JSON readers usually do.
        const Archive a
            = decodeJSON(document(QString::fromUtf8(kItem) + QStringLiteral(", ") + QString::fromUtf8(c.members)));
        EXPECT_EQ(a.items[0].warrantyDurationMonths, c.months);
        EXPECT_EQ(a.items[0].purchasePrice, c.price);
    }
}

TEST(ArchiveFormat, RefusesTheWholeDocumentForAnyFault)
{
    struct Case {
        const char* why;
        QByteArray bytes;
    };
    const QString item = QString::fromUtf8(kItem);
    // Most cases start from the valid item and change one thing, so the refusal can be put down to
    // that one fault. An added member often repeats a key of the item, and its value is then the
    // one that counts. The value 9223372036854775808 is one past the qint64 maximum. Undeclared
    // keys are skipped but still checked, as the 1e400 in "extra" shows. In the UTF-8 cases, C3
    // must be followed by a continuation byte and "(" is none, while C0 AF spells a slash in two
    // bytes where one is the only valid form.
    const Case cases[] = {
        { "not JSON", "Vestaloom" },
        { "empty", "" },
        { "top level not an object", "[]" },
        { "text after the document", document(item) + " {}" },
        { "no manufacturers", QStringLiteral(R"({"items" : []})").toUtf8() },
        { "no items", QStringLiteral(R"({"manufacturers" : []})").toUtf8() },
        { "items null", QStringLiteral(R"({"manufacturers" : [], "items" : null})").toUtf8() },
        { "item without extensions", document(item).replace("\"extensions\" : [],", "") },
        { "required text null", document(item + QStringLiteral(R"(, "title" : null)")) },
        { "text of the wrong type", document(item + QStringLiteral(R"(, "title" : 12)")) },
        { "integer not whole", document(item + QStringLiteral(R"(, "warrantyDurationMonths" : 1.5)")) },
        { "integer too large", document(item + QStringLiteral(R"(, "warrantyDurationMonths" : 9223372036854775808)")) },
        { "integer as text", document(item + QStringLiteral(R"(, "warrantyDurationMonths" : "24")")) },
        { "number too large", document(item + QStringLiteral(R"(, "purchasePrice" : 1e400)")) },
        { "number too large in an undeclared key", document(item + QStringLiteral(R"(, "extra" : [1e400])")) },
        { "boolean as number", document(item + QStringLiteral(R"(, "isSampleData" : 1)")) },
        { "UUID in braces", document(item + QStringLiteral(R"(, "id" : "{0b9f7c1e-0000-4000-8000-0000000000aa}")")) },
        { "UUID without hyphens", document(item + QStringLiteral(R"(, "id" : "0b9f7c1e000040008000 0000000000aa")")) },
        { "tag identifier not a UUID", document(item + QStringLiteral(R"(, "tagIDs" : ["x"])")) },
        { "null inside a list", document(item + QStringLiteral(R"(, "alertLeadDays" : [7, null])")) },
        { "date with a fraction", document(item + QStringLiteral(R"(, "purchaseDate" : "2024-03-14T09:30:00.5Z")")) },
        { "date without zone", document(item + QStringLiteral(R"(, "purchaseDate" : "2024-03-14T09:30:00")")) },
        { "day that does not exist", document(item + QStringLiteral(R"(, "purchaseDate" : "2023-02-29T09:30:00Z")")) },
        { "date alone", document(item + QStringLiteral(R"(, "purchaseDate" : "2024-03-14")")) },
        { "lone surrogate escape", document(item + QStringLiteral(R"(, "title" : "\ud800")")) },
        { "invalid UTF-8", document(item).replace("Four", "Fo\xC3(r") },
        { "overlong UTF-8", document(item).replace("Four", "Fo\xC0\xAFr") },
        { "control character in text", document(item).replace("Four", "Fo\x01r") },
        { "trailing comma", document(item).replace("24}", "24,}") },
        { "single quotes", QByteArray("{'manufacturers' : [], 'items' : []}") },
        { "warranty without kind",
            document(item + QStringLiteral(R"(, "warranties" : [{"id" : "0b9f7c1e-0000-4000-8000-0000000000cc",
            "providerName" : "", "startDate" : "2024-03-14T00:00:00Z", "endDate" : "2026-03-14T00:00:00Z"}])")) },
        { "brand without name",
            document(item, QStringLiteral(R"("brands" : [{"id" : "0b9f7c1e-0000-4000-8000-0000000000cc"}],)")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Any fault has to end in this one exception type; another type, or an archive returned in
        // part, fails the case.
        EXPECT_THROW(decodeJSON(c.bytes), ArchiveCodingError);
    }
}

TEST(ArchiveFormat, ErrorNamesWhereTheDocumentIsWrong)
{
    // Takes a required member out of a valid item. If the text to remove were not found, the
    // document would be read and FAIL() below would report it.
    const QByteArray bytes = document(QString::fromUtf8(kItem)).replace("\"title\" : \"Four\",", "");
    try {
        decodeJSON(bytes);
        // FAIL() returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "read a document without a title";
    } catch (const ArchiveCodingError& error) {
        // The message has to name both the missing key and the path to the item, counted from 0,
        // so that a user can find the spot in a long file.
        EXPECT_TRUE(error.message().contains(QStringLiteral("« title »"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("items[0]"))) << error.what();
    }
}

TEST(ArchiveFormat, ReadsEscapesByteOrderMarkAndOffsets)
{
    QByteArray bytes = "\xEF\xBB\xBF"
        + document(QString::fromUtf8(kItem) + QStringLiteral(R"(, "title" : "a\/b \u00e9\ud83d\ude00\n",
                                                   "purchaseDate" : "2024-03-14T10:30:00+01:00")"));
    const Archive a = decodeJSON(bytes);
    EXPECT_EQ(a.items[0].title, QStringLiteral("a/b é\U0001F600\n"));
    EXPECT_EQ(a.items[0].purchaseDate, utc(2024, 3, 14, 9, 30));
}

TEST(ArchiveFormat, SkipsNestedUndeclaredValuesAndRefusesNestingBeyondTheLimit)
{
    // The document takes one level: 63 more fit, 64 do not.
    const auto withExtra = [](int depth) {
        // Nests the given number of arrays inside an undeclared key, all of them closed, so that
        // depth is the only thing that can be refused.
        return "{\"manufacturers\" : [], \"items\" : [], \"extra\" : " + QByteArray(depth, '[') + QByteArray(depth, ']')
            + "}";
    };
    // The outer object counts as the first level, hence the 1 taken off for the deepest document
    // that is still read.
    EXPECT_TRUE(decodeJSON(withExtra(int(JsonReader::maximumDepth) - 1)).items.isEmpty());
    EXPECT_THROW(decodeJSON(withExtra(int(JsonReader::maximumDepth))), ArchiveCodingError);

    // Twenty million brackets are refused at the limit, with a message of a line.
    const QByteArray flood(20 * 1024 * 1024, '[');
    try {
        decodeJSON(flood);
        // ADD_FAILURE() notes the failure and goes on, so the long key below is tried as well.
        ADD_FAILURE() << "a flood of brackets was read";
    } catch (const ArchiveCodingError& error) {
        // Counted in characters after decoding, not in bytes, as the message may hold accents.
        EXPECT_LT(QString::fromUtf8(error.what()).size(), 300);
    }
    // A long key in the path does not make the message long either.
    const QByteArray longKey = "{\"" + QByteArray(1024 * 1024, 'k') + "\" : tru}";
    try {
        decodeJSON(longKey);
        ADD_FAILURE() << "a malformed document was read";
    } catch (const ArchiveCodingError& error) {
        EXPECT_LT(QString::fromUtf8(error.what()).size(), 300);
    }
}
