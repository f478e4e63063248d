// Tests of the backup file format: digests, reasons, owners, and the manifest's reader and writer.
#include "BackupTestSupport.h"

#include "backup/BackupManifest.h"
#include "transfer/ArchiveCodingError.h"

#include <QRegularExpression>

namespace
{

// Both are well-formed digests, 64 lower-case hex digits: one "a" repeated 64 times, and 16
// characters repeated four times. The tests in this file store no blobs, so the digests need not
// be the hash of anything.
const QString kDigestA = QStringLiteral("a").repeated(64);
const QString kDigestB = QStringLiteral("0123456789abcdef").repeated(4);

// Times are built in UTC so that expected values can be compared with the "Z" dates of the file.
// Milliseconds are given only where a test looks at how fractions are dropped.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// One item and one manufacturer, with fixed identifiers. The title holds a "/" and an accent on
// purpose: the writer escapes the first and must keep the second. Some tests edit the encoded text
// by searching for the "title" key or for 2024-03-05, so those have to stay findable.
DataTransferService::Archive oneItemArchive(const QDateTime& purchase)
{
    DataTransferService::Archive archive;
    DataTransferService::ItemRecord item;
    item.id = QUuid::fromString(QStringLiteral("{6f1c2d3e-4b5a-4c6d-8e7f-001122334455}"));
    item.title = QStringLiteral("Lave-linge / séchant");
    item.category = QStringLiteral("Électroménager");
    item.brand = QStringLiteral("Bosch");
    item.purchaseDate = purchase;
    item.warrantyDurationMonths = 24;
    item.currency = QStringLiteral("EUR");
    item.purchasePrice = 649.9;
    archive.items.append(item);
    DataTransferService::ManufacturerRecord maker;
    maker.id = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    maker.name = QStringLiteral("BSH");
    archive.manufacturers.append(maker);
    return archive;
}

// The owner identifier is random on each call, so two attachments with one digest still belong to
// different owners. A test that looks for the identifier in the text sets ownerID afterwards. No
// extension (nullopt) is a different value from an empty one (QString()).
BackupAttachment attachment(
    BackupAttachment::Owner owner, const QString& digest, qint64 bytes, std::optional<QString> extension = std::nullopt)
{
    return BackupAttachment { owner, QUuid::createUuid(), BlobDigest(digest), bytes, std::move(extension) };
}

// A manifest text with the given members in place of the usual ones.
QByteArray manifestText(const QString& version = QStringLiteral("1"), const QString& reason = QStringLiteral("manual"),
    const QString& attachments = QStringLiteral("[]"))
{
    // The version goes in without quotes and so becomes a JSON number, while the reason is quoted.
    // All three values are placed by one arg() call, so a "%" sequence inside one of them is not
    // replaced in turn. Other tests cut members out by searching for exact substrings, spaces and
    // commas included; a change of spacing here must be followed there.
    return QStringLiteral(R"({"archive": {"items": [], "manufacturers": []}, "attachments": %1,
                              "createdAt": "2025-06-15T10:30:00Z", "reason": "%2", "version": %3})")
        .arg(attachments, reason, version)
        .toUtf8();
}

// The extra members are put straight after ownerID, inside the same object, so the text must be
// empty or begin with a comma, as in `, "fileExtension": null`.
QByteArray oneAttachment(const QString& members)
{
    return manifestText(QStringLiteral("1"), QStringLiteral("manual"),
        QStringLiteral(R"([{"byteCount": 3, "digest": {"value": "%1"}, "owner": "itemReceipt",
                                          "ownerID": "6f1c2d3e-4b5a-4c6d-8e7f-001122334455"%2}])")
            .arg(kDigestA, members));
}

} // namespace

TEST(BlobDigestTest, HashingWritesTheSha256InLowerCaseHex)
{
    // These are the well-known SHA-256 values of the empty input and of "abc". Since they come
    // from outside the code, they catch a change of algorithm, letter case or encoding that a
    // round trip would miss. Empty input is valid and has a digest of its own.
    EXPECT_EQ(BlobDigest::hashing(QByteArray()).value(),
        QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(BlobDigest::hashing("abc").value(),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(BlobDigestTest, ValidatingAcceptsOnlySixtyFourLowerCaseHexDigits)
{
    struct Case {
        const char* name;
        QString text;
        bool accepted;
    };
    // Apart from the two length cases and the empty one, the bad texts keep exactly 64 characters,
    // so a length check cannot be what refuses them: "../" replaces three digits and leaves 61.
    // The full-width zero, U+FF10, is a digit to Unicode, so a test based on QChar::isDigit would
    // let it through.
    const Case cases[] = {
        { "64 digits from 0-9 and a-f", kDigestB, true },
        { "63 digits", kDigestB.left(63), false },
        { "65 digits", kDigestB + QLatin1Char('0'), false },
        { "one upper-case A", QStringLiteral("A") + kDigestA.mid(1), false },
        { "a g", kDigestA.left(63) + QLatin1Char('g'), false },
        { "a slash and two dots", QStringLiteral("../") + kDigestA.mid(3), false },
        { "empty", QString(), false },
        { "full-width digit", QString(QChar(0xFF10)) + kDigestA.mid(1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlobDigest::validating(c.text).has_value(), c.accepted);
    }
}

TEST(BackupReasonTest, RawValuesAndProtection)
{
    // The list is in the order of allCases, and the loop pairs the two by index, which is why the
    // sizes are asserted first. These texts are written in manifests and in file names, so
    // changing one would make existing backups unreadable or unlisted.
    const QStringList raw { "scheduled", "beforeErase", "beforeRestore", "beforeMigration", "manual" };
    ASSERT_EQ(allCases<BackupReason>().size(), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const BackupReason reason = allCases<BackupReason>()[i];
        EXPECT_EQ(rawValue(reason), raw[i]);
        EXPECT_EQ(backupReasonFromRawValue(raw[i]), reason);
    }
    // The three "before" reasons are the protective ones, which the rotation keeps for a
    // thirty-day grace. Scheduled and manual backups get no such grace.
    EXPECT_FALSE(isProtective(BackupReason::scheduled));
    EXPECT_TRUE(isProtective(BackupReason::beforeErase));
    EXPECT_TRUE(isProtective(BackupReason::beforeRestore));
    EXPECT_TRUE(isProtective(BackupReason::beforeMigration));
    EXPECT_FALSE(isProtective(BackupReason::manual));
    // Matching is exact: neither a capital nor a trailing space is forgiven.
    EXPECT_EQ(backupReasonFromRawValue(u"Manual"), std::nullopt);
    EXPECT_EQ(backupReasonFromRawValue(u"manual "), std::nullopt);
    EXPECT_EQ(BackupAttachment::ownerFromRawValue(u"warrantyDocument"), BackupAttachment::Owner::warrantyDocument);
    // An attachment's receipt owner is written "itemReceipt"; the shorter word is unknown and
    // gives no value instead of a nearest guess.
    EXPECT_EQ(BackupAttachment::ownerFromRawValue(u"receipt"), std::nullopt);
}

TEST(BackupManifestTest, RoundTripKeepsEverythingButFractionsOfASecond)
{
    // The three attachments cover an extension with text, an empty one and none at all, and two of
    // them share a digest. The fractions, 750 and 250 milliseconds, lie on both sides of one half
    // so that rounding and truncation can be told apart.
    const BackupManifest manifest(at(2025, 6, 15, 10, 30, 5, 750), BackupReason::beforeErase,
        oneItemArchive(at(2024, 3, 5, 9, 0, 1, 250)),
        { attachment(BackupAttachment::Owner::itemReceipt, kDigestA, 3, QStringLiteral("pdf")),
            attachment(BackupAttachment::Owner::warrantyDocument, kDigestB, 10, QString()),
            attachment(BackupAttachment::Owner::extensionContract, kDigestA, 3) });

    const BackupManifest read = BackupManifest::decode(BackupManifest::encode(manifest));

    BackupManifest expected = manifest;
    // The fraction is cut, not rounded: 5.750 seconds reads back as 5, where rounding would give
    // 6.
    expected.createdAt = at(2025, 6, 15, 10, 30, 5);
    expected.archive.items[0].purchaseDate = at(2024, 3, 5, 9, 0, 1);
    // The parts are compared before the whole so that a failure shows which one differs; the last
    // comparison also covers members not named here.
    EXPECT_EQ(read.createdAt, expected.createdAt);
    EXPECT_EQ(read.archive, expected.archive);
    EXPECT_EQ(read.attachments, expected.attachments);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.version, 1);
}

TEST(BackupManifestTest, WrittenFileHasSortedKeysWholeSecondsAndCanonicalIdentifiers)
{
    BackupAttachment receipt = attachment(BackupAttachment::Owner::itemReceipt, kDigestB, 42, QStringLiteral("pdf"));
    // A fixed identifier, given in lower case, replaces the random one so that its written form
    // can be searched for.
    receipt.ownerID = QUuid::fromString(QStringLiteral("{6f1c2d3e-4b5a-4c6d-8e7f-001122334455}"));
    BackupAttachment contract = attachment(BackupAttachment::Owner::extensionContract, kDigestA, 7);
    const BackupManifest manifest(at(2025, 6, 15, 10, 30, 5, 999), BackupReason::manual,
        oneItemArchive(at(2024, 3, 5, 9, 0, 0)), { receipt, contract });

    const QString text = QString::fromUtf8(BackupManifest::encode(manifest));

    // Keys of one object at one indentation, in the order they are written.
    const auto keysAt = [&](const QString& indent) {
        QStringList keys;
        // The quote must follow the indentation directly, so deeper lines do not match: two spaces
        // find the members of the root only. Six spaces find the members of the attachments, whose
        // objects open at four; the archive's records lie deeper.
        const QRegularExpression key(QStringLiteral("\\n") + indent + QStringLiteral("\"([A-Za-z]+)\""));
        for (auto it = key.globalMatch(text); it.hasNext();)
            keys.append(it.next().captured(1));
        return keys;
    };
    EXPECT_EQ(
        keysAt(QStringLiteral("  ")), QStringList({ "archive", "attachments", "createdAt", "reason", "version" }));
    // The receipt comes first and has all five members. The contract's keys follow at the same
    // indentation, so the list is cut at five.
    EXPECT_EQ(keysAt(QStringLiteral("      ")).mid(0, 5),
        QStringList({ "byteCount", "digest", "fileExtension", "owner", "ownerID" }));
    EXPECT_TRUE(text.contains(QStringLiteral("\"2025-06-15T10:30:05Z\""))) << qPrintable(text);
    // QUuid::toString writes lower case, so the capitals have to come from the manifest's writer.
    // Reading takes lower case too, as the texts made by oneAttachment show.
    EXPECT_TRUE(text.contains(QStringLiteral("\"6F1C2D3E-4B5A-4C6D-8E7F-001122334455\"")));
    // Either spacing around the colon is accepted, so this check holds the nesting of the digest
    // under "value", not the formatter's spaces.
    EXPECT_TRUE(text.contains(QStringLiteral("\"value\" : \"%1\"").arg(kDigestB))
        || text.contains(QStringLiteral("\"value\": \"%1\"").arg(kDigestB)));
    // The contract has no extension: the member is left out, not written as null.
    EXPECT_EQ(text.count(QStringLiteral("\"fileExtension\"")), 1);
    // The search covers the whole text, so an unset member of the archive's item or manufacturer
    // may not be written as null either.
    EXPECT_FALSE(text.contains(QStringLiteral("null")));
    // The archive is nested exactly as the export writes it, "/" escaped included.
    EXPECT_TRUE(text.contains(QStringLiteral("Lave-linge \\/ séchant")));
}

TEST(BackupManifestTest, VersionAboveOneIsRefusedAndZeroIsRead)
{
    // A plain EXPECT_THROW would check the type alone; the error is caught so that its numbers can
    // be compared, 2 for the version found in the file and 1 for the version written today.
    try {
        BackupManifest::decode(manifestText(QStringLiteral("2")));
        ADD_FAILURE() << "a version 2 manifest was read";
    } catch (const BackupManifest::ManifestError& error) {
        EXPECT_EQ(error, BackupManifest::ManifestError::futureVersion(2, 1));
        EXPECT_FALSE(error.message().isEmpty());
    }
    // The limit is on one side: numbers below 1 are accepted and kept as they stand, not raised to
    // 1.
    EXPECT_EQ(BackupManifest::decode(manifestText(QStringLiteral("0"))).version, 0);
    EXPECT_EQ(BackupManifest::decode(manifestText(QStringLiteral("-3"))).version, -3);
    // A later format whose other members no longer read still says it is a later format.
    EXPECT_THROW(BackupManifest::decode(manifestText(QStringLiteral("5"), QStringLiteral("archived"))),
        BackupManifest::ManifestError);
}

TEST(BackupManifestTest, FileExtensionAbsentNullOrEmpty)
{
    struct Case {
        const char* name;
        QString members;
        std::optional<QString> extension;
    };
    const Case cases[] = {
        { "member left out", QString(), std::nullopt },
        { "null", QStringLiteral(R"(, "fileExtension": null)"), std::nullopt },
        { "empty text", QStringLiteral(R"(, "fileExtension": "")"), QString() },
        { "a text", QStringLiteral(R"(, "fileExtension": "heic")"), QStringLiteral("heic") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackupManifest manifest = BackupManifest::decode(oneAttachment(c.members));
        ASSERT_EQ(manifest.attachments.size(), 1);
        // A null QString equals an empty one, so the text alone could not tell "left out" from
        // "empty". The difference lies in whether the optional holds a value, and the next check
        // states that on its own.
        EXPECT_EQ(manifest.attachments[0].fileExtension, c.extension);
        EXPECT_EQ(manifest.attachments[0].fileExtension.has_value(), c.extension.has_value());
    }
}

TEST(BackupManifestTest, AnyMemberErrorMakesTheWholeFileUnreadable)
{
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Each text is the valid one with a single thing spoiled, so a failure points at one rule. If
    // a replace finds nothing to change, the text stays valid, decodes, and the case fails instead
    // of passing unnoticed. QUuid::fromString would take the identifier in braces, so the reader
    // has to be stricter than Qt. Keeping 60 bytes cuts inside the "attachments" key, before its
    // closing quote.
    const Case cases[] = {
        { "unknown reason", manifestText(QStringLiteral("1"), QStringLiteral("weekly")) },
        { "unknown owner",
            manifestText(QStringLiteral("1"), QStringLiteral("manual"),
                QStringLiteral(R"([{"byteCount": 3, "digest": {"value": "%1"}, "owner": "receipt",
                                       "ownerID": "6F1C2D3E-4B5A-4C6D-8E7F-001122334455"}])")
                    .arg(kDigestA)) },
        { "malformed owner identifier", oneAttachment(QString()).replace("001122334455", "00112233445") },
        { "owner identifier in braces",
            oneAttachment(QString()).replace("\"6f1c", "\"{6f1c").replace("455\"", "455}\"") },
        { "missing byte count", oneAttachment(QString()).replace("\"byteCount\": 3, ", "") },
        { "byte count as text", oneAttachment(QString()).replace("\"byteCount\": 3", "\"byteCount\": \"3\"") },
        { "date without zone", manifestText().replace("10:30:00Z", "10:30:00") },
        { "impossible date", manifestText().replace("2025-06-15", "2025-13-15") },
        { "missing archive", manifestText().replace(R"("archive": {"items": [], "manufacturers": []}, )", "") },
        { "archive without items", manifestText().replace(R"("items": [], )", "") },
        { "missing version", manifestText().replace(R"(, "version": 1)", "") },
        { "truncated", manifestText().left(60) },
        { "not JSON", QByteArray("vestaloom") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Malformed content gives ArchiveCodingError, whereas a version that is too high gives
        // ManifestError, so callers can tell a damaged file from a newer one.
        EXPECT_THROW(BackupManifest::decode(c.text), ArchiveCodingError);
    }
    // The valid base text and members the format does not name read fine.
    EXPECT_NO_THROW(BackupManifest::decode(oneAttachment(QString())));
    EXPECT_NO_THROW(BackupManifest::decode(manifestText().replace("\"version\"", "\"comment\": [1, {}], \"version\"")));
}

TEST(BackupManifestTest, DigestOfAnyTextStillReads)
{
    // Reading does not check the form of a digest: the text is kept as written and isValid answers
    // for it. Code that receives a decoded manifest therefore cannot assume that its digests are
    // well formed.
    const QByteArray text = oneAttachment(QString()).replace(kDigestA.toUtf8(), "../../etc/passwd");
    const BackupManifest manifest = BackupManifest::decode(text);
    ASSERT_EQ(manifest.attachments.size(), 1);
    EXPECT_EQ(manifest.attachments[0].digest.value(), QStringLiteral("../../etc/passwd"));
    EXPECT_FALSE(manifest.attachments[0].digest.isValid());
}

TEST(BackupManifestTest, DigestsAndAttachmentBytesCountEachBlobOnce)
{
    const BackupManifest none(at(2025, 1, 1, 0, 0, 0), BackupReason::manual, {}, {});
    EXPECT_EQ(none.attachmentBytes(), 0);
    EXPECT_TRUE(none.digests().isEmpty());

    // Two attachments share a digest but state different sizes, 100 and 200. The first one met
    // counts, giving 100 + 5 = 105; the last would give 205 and a plain sum 305.
    const BackupManifest shared(at(2025, 1, 1, 0, 0, 0), BackupReason::manual, {},
        { attachment(BackupAttachment::Owner::itemReceipt, kDigestA, 100),
            attachment(BackupAttachment::Owner::warrantyDocument, kDigestA, 200),
            attachment(BackupAttachment::Owner::extensionContract, kDigestB, 5) });
    EXPECT_EQ(shared.digests(), QSet<BlobDigest>({ BlobDigest(kDigestA), BlobDigest(kDigestB) }));
    EXPECT_EQ(shared.attachmentBytes(), 105);
}

// The purge's reading: the same manifest without its archive's items, and every error the whole
// reading finds, an item's own included.
TEST(BackupManifestTest, ReadingWithoutItemsChecksThemAndKeepsTheRest)
{
    const BackupManifest manifest(at(2025, 6, 15, 10, 30, 5), BackupReason::scheduled,
        oneItemArchive(at(2024, 3, 5, 9, 0, 1)), { attachment(BackupAttachment::Owner::itemReceipt, kDigestA, 3) });
    const QByteArray text = BackupManifest::encode(manifest);

    // The expected value comes from the full reader on the same text, so the two readers are held
    // against each other. Just the items are cleared: the manufacturer, the attachments and the
    // date must still be there. The size check shows that there was an item to drop.
    BackupManifest expected = BackupManifest::decode(text);
    ASSERT_EQ(expected.archive.items.size(), 1);
    expected.archive.items.clear();
    EXPECT_EQ(BackupManifest::decodeWithoutItems(text), expected);

    struct Case {
        const char* name;
        QByteArray text;
    };
    // QByteArray::replace changes the array in place, so each case works on its own copy of the
    // text. The first two spoil an item that this reader would not return; it must still notice
    // them, or the two readers would disagree on which files are readable.
    const Case cases[] = {
        { "item without title", QByteArray(text).replace("\"title\"", "\"heading\"") },
        { "item with an impossible date", QByteArray(text).replace("2024-03-05", "2024-13-05") },
        { "items not a list", manifestText().replace(R"("items": [])", R"("items": {})") },
        { "unknown reason", manifestText(QStringLiteral("1"), QStringLiteral("weekly")) },
        { "truncated", text.left(text.size() / 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(BackupManifest::decode(c.text), ArchiveCodingError);
        EXPECT_THROW(BackupManifest::decodeWithoutItems(c.text), ArchiveCodingError);
    }
    // The version rule holds in this reader too, and with the same error type as in the full one.
    EXPECT_THROW(BackupManifest::decodeWithoutItems(manifestText(QStringLiteral("2"))), BackupManifest::ManifestError);
}
