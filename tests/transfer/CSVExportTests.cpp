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

class CSVExport : public TransferFixture
{
protected:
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
    EXPECT_EQ(bytes.count(';'), 17);
}

TEST_F(CSVExport, AmountsAreWrittenInPlainNotationThatReadsBack)
{
    struct Case {
        double value;
        const char* text;
    };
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
    WarrantyItem* item = makeItem(QStringLiteral("Four"), now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        item->setPurchasePrice(c.value);
        const CSVImportService::Parsed parsed = CSVImportService::parse(csv({ item }, now, calendar));
        const CSVImportService::ColumnIndexes indexes = CSVImportService::columnIndexes(parsed.headers);
        const QString cell = CSVImportService::cell(QStringLiteral("Prix"), parsed.rows[0], indexes);
        EXPECT_EQ(cell, QString::fromLatin1(c.text));
        EXPECT_EQ(CSVImportService::decimal(cell), c.value);
    }
    // A stored amount that is not finite has no text; read back, it is no amount.
    item->setPurchasePrice(std::numeric_limits<double>::infinity());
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
    const CSVImportService::Report report
        = CSVImportService::importCSV(exported, target, now, QStringLiteral("EUR"), calendar);
    EXPECT_EQ(report.created, 2);
    EXPECT_EQ(QString::fromUtf8(csv(byTitle(target), now, calendar)), QString::fromUtf8(exported));

    // Importing the same file again skips the row whose serial number is now known.
    const CSVImportService::Report again
        = CSVImportService::importCSV(exported, target, now, QStringLiteral("EUR"), calendar);
    EXPECT_EQ(again.created, 1);
    EXPECT_EQ(again.skipped.value(CSVImportService::SkipReason::duplicateSerial), 1);
}
