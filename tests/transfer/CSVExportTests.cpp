// The CSV export: one golden file, plain numbers that read back, and a round trip through the import.
#include "TransferFixture.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "store/VestaloomDataStore.h"
#include "transfer/CSVImportService.h"
#include "transfer/DataTransferService.h"

#include <gtest/gtest.h>
#include <limits>

using namespace DataTransferService;

// Checks how items are written as CSV and whether the import reads the same values back. One test
// compares with a literal file; the others parse the bytes with CSVImportService or import them
// into a second in-memory store. The date and calendar come from the fixture and are handed to
// both export and import, so that two exports can be compared as text. Items are written in the
// order of the list passed in, which is why round trips sort them first.
class CSVExport : public TransferFixture
{
protected:
    // Sorts by title because a fetch without a sort order gives no fixed sequence, and two stores
    // must yield the same rows in the same order. This needs titles that differ.
    static QList<WarrantyItem*> byTitle(ModelContext& c)
    {
        QList<WarrantyItem*> items = c.fetch<WarrantyItem>();
        std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->title() < b->title(); });
        return items;
    }
};

TEST_F(CSVExport, SmallStoreGivesTheGoldenFile)
{
    const SmallStore s = makeSmallStore(*context());
    // Fixes the whole format: 18 columns, semicolons between them, quotes around every cell, inner
    // quotes doubled, tags joined by commas in one cell, and no line feed after the last row. A
    // missing price leaves Prix empty, while Coût total then reads 0.0.
    const QString expected = QStringLiteral(
        "\"Nom\";\"Catégorie\";\"Marque\";\"Fabricant\";\"Modèle\";\"Numéro de série\";\"Date d’achat\";\"Expiration\";"
        "\"Statut\";\"Prix\";\"Coût total\";\"Devise\";\"Vendeur\";\"Acheteur\";\"Tags\";\"Réparabilité\";"
        "\"Valeur de remplacement\";\"État\"\n"
        "\"Lave-linge Série 8\";\"Cuisine\";\"Bosch\";\"BSH Hausgeräte\";\"WAX32EH0FF\";\"FD 0412 00817\";"
        "\"2024-03-14T09:30:00Z\";\"2029-03-14T09:30:00Z\";\"Valide\";\"899.0\";\"978.99\";\"EUR\";\"Boulanger\";"
        "\"Léa Fontaine\";\"Maison,Garantie étendue\";\"Facile\";\"999.0\";\"Actif\"\n"
        "\"Radio \"\"vintage\"\"\";\"Audio/Vidéo\";\"Grundig\";\"\";\"\";\"\";\"1998-12-24T18:00:00Z\";"
        "\"1999-12-24T18:00:00Z\";\"Expirée\";\"\";\"0.0\";\"EUR\";\"\";\"\";\"\";\"\";\"\";\"Donné\"");
    EXPECT_EQ(QString::fromUtf8(csv({ s.washer, s.radio }, now, calendar)), expected);
}

TEST_F(CSVExport, EmptyListGivesTheHeaderAloneWithoutLineFeed)
{
    const QByteArray bytes = csv({}, now, calendar);
    EXPECT_FALSE(bytes.endsWith('\n'));
    // 17 semicolons separate 18 columns. Counting them over all the bytes also shows that no row
    // follows the header.
    EXPECT_EQ(bytes.count(';'), 17);
}

TEST_F(CSVExport, AmountsAreWrittenInPlainNotationThatReadsBack)
{
    struct Case {
        double value;
        const char* text;
    };
    // Amounts have a point, at least one decimal and no exponent: 1e-05 becomes 0.00001. The last
    // value cannot be held by a double, so the literal is already 9007199254740992 before it is
    // written.
    const Case cases[] = {
        { 899.0, "899.0" },
        { 1234.5, "1234.5" },
        { -12.0, "-12.0" },
        { 0.1, "0.1" },
        { 1e-05, "0.00001" },
        { 1e16, "10000000000000000.0" },
        { 123456789.01, "123456789.01" },
        { 4.9e-7, "0.00000049" },
        { 9007199254740993.0, "9007199254740992.0" },
    };
    // One item serves all the cases; only its price changes between exports.
    WarrantyItem* item = makeItem(QStringLiteral("Four"), now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        item->setPurchasePrice(c.value);
        // The cell is fetched through the import's own parser and column lookup, so the text is
        // judged as the import will see it.
        const CSVImportService::Parsed parsed = CSVImportService::parse(csv({ item }, now, calendar));
        const CSVImportService::ColumnIndexes indexes = CSVImportService::columnIndexes(parsed.headers);
        const QString cell = CSVImportService::cell(QStringLiteral("Prix"), parsed.rows[0], indexes);
        EXPECT_EQ(cell, QString::fromLatin1(c.text));
        // Compared without tolerance on purpose: the text must give back the very same double.
        EXPECT_EQ(CSVImportService::decimal(cell), c.value);
    }
    // A stored amount that is not finite has no text; read back, it is no amount.
    item->setPurchasePrice(std::numeric_limits<double>::infinity());
    // The two empty cells are Prix and Coût total, which stand just before Devise. The total has
    // no text either once the price is infinite.
    EXPECT_TRUE(csv({ item }, now, calendar).contains(";\"\";\"\";\"EUR\""));
}

TEST_F(CSVExport, ExportImportExportGivesTheSameFile)
{
    const SmallStore s = makeSmallStore(*context());
    // The CSV carries no warranty or extension records: without them the file is the whole item.
    context()->remove(s.washer->warranties().front());
    context()->remove(s.washer->extensions().front());
    context()->save();
    const QByteArray exported = csv(byTitle(*context()), now, calendar);

    auto other = VestaloomDataStore::makeInMemoryContainer();
    ModelContext& target = *other->mainContext();
    // The default currency plays no part, as the rows carry their own.
    const CSVImportService::Report report
        = CSVImportService::importCSV(exported, target, now, QStringLiteral("EUR"), calendar);
    EXPECT_EQ(report.created, 2);
    EXPECT_EQ(QString::fromUtf8(csv(byTitle(target), now, calendar)), QString::fromUtf8(exported));

    // Importing the same file again skips the row whose serial number is now known.
    const CSVImportService::Report again
        = CSVImportService::importCSV(exported, target, now, QStringLiteral("EUR"), calendar);
    // The washer is recognised by its serial number. The radio has none, so nothing marks it as
    // known and it is created a second time.
    EXPECT_EQ(again.created, 1);
    EXPECT_EQ(again.skipped.value(CSVImportService::SkipReason::duplicateSerial), 1);
}

// Free text that a spreadsheet would run as a formula is written behind an apostrophe, and the
// import takes the apostrophe away again; numbers the program writes are never touched.
TEST_F(CSVExport, FormulaLikeTextIsWrittenAsTextAndImportsBackUnchanged)
{
    // The text as the item holds it, beside the form expected in the file.
    struct Case {
        QString text;
        QString cell; // as the file holds it, without the quotes
    };
    // The mark goes before a leading =, +, -, @, tab or carriage return. A leading apostrophe gets
    // one too: the import takes one away, so a bare 'abc would otherwise come back as abc. The
    // same characters further inside the text need no mark.
    const Case cases[] = {
        { QStringLiteral("=SOMME(A1:A9)"), QStringLiteral("'=SOMME(A1:A9)") },
        { QStringLiteral("+33 1 02 03 04 05"), QStringLiteral("'+33 1 02 03 04 05") },
        { QStringLiteral("-5 % en magasin"), QStringLiteral("'-5 % en magasin") },
        { QStringLiteral("@appel"), QStringLiteral("'@appel") },
        { QStringLiteral("\tcmd"), QStringLiteral("'\tcmd") },
        { QStringLiteral("\rcmd"), QStringLiteral("'\rcmd") },
        { QStringLiteral("'apostrophe"), QStringLiteral("''apostrophe") },
        { QStringLiteral("'=déjà protégé"), QStringLiteral("''=déjà protégé") },
        { QStringLiteral("'"), QStringLiteral("''") },
        { QStringLiteral("Lave-linge =2"), QStringLiteral("Lave-linge =2") },
        { QStringLiteral("aujourd'hui"), QStringLiteral("aujourd'hui") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto source = VestaloomDataStore::makeInMemoryContainer();
        ModelContext& from = *source->mainContext();
        // The same text serves as title, brand, model, serial number and vendor, so one row tests
        // five columns. The price is negative to set a number starting with a minus against text
        // that does.
        WarrantyItem* item = from.create<WarrantyItem>(QUuid::createUuid(), c.text, ItemCategory::other, c.text,
            nullptr, c.text, c.text, now, 24, -5.0, QStringLiteral("EUR"), c.text, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, QList<qint64>(), false);
        item->setReplacementValue(-12.5);
        from.save();

        const QByteArray bytes = csv({ item }, now, calendar);
        const CSVImportService::Parsed parsed = CSVImportService::parse(bytes);
        // The tab and the carriage return sit inside a quoted cell, so they must not split the
        // row.
        ASSERT_EQ(parsed.rows.size(), 1);
        const QStringList& cells = parsed.rows[0];
        for (const char* key : { "Nom", "Marque", "Modèle", "Numéro de série", "Vendeur" })
            EXPECT_EQ(cells[parsed.headers.indexOf(QString::fromUtf8(key))], c.cell) << key;
        // Amounts keep their bare minus; an apostrophe here would turn them into text.
        EXPECT_EQ(cells[parsed.headers.indexOf(QStringLiteral("Prix"))], QStringLiteral("-5.0"));
        EXPECT_EQ(cells[parsed.headers.indexOf(QStringLiteral("Coût total"))], QStringLiteral("-5.0"));
        EXPECT_EQ(cells[parsed.headers.indexOf(QStringLiteral("Valeur de remplacement"))], QStringLiteral("-12.5"));

        auto other = VestaloomDataStore::makeInMemoryContainer();
        ModelContext& target = *other->mainContext();
        const CSVImportService::Preview preview = CSVImportService::preview(bytes, target);
        // The preview must strip the mark as the import does, or it would announce a brand with an
        // apostrophe that is never created. It runs before the import, while the brand is still
        // new.
        EXPECT_EQ(preview.newBrands, QStringList { c.text });
        ASSERT_EQ(CSVImportService::importCSV(bytes, target, now, QStringLiteral("EUR"), calendar).created, 1);
        // value(0) gives a null pointer for an empty list, which the next line catches before it
        // is used.
        const WarrantyItem* back = target.fetch<WarrantyItem>().value(0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->title(), c.text);
        EXPECT_EQ(back->brandName(), c.text);
        EXPECT_EQ(back->modelNumber(), c.text);
        EXPECT_EQ(back->serialNumber(), c.text);
        EXPECT_EQ(back->vendorName(), c.text);
        EXPECT_EQ(back->purchasePrice(), -5.0);
        EXPECT_EQ(back->replacementValue(), -12.5);
    }
}
