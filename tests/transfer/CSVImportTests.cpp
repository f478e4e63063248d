// The CSV import and its preview: row rules, reference matching, agreement, and one unit.
#include "TransferFixture.h"

#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "transfer/CSVImportService.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace CSVImportService;

// Feeds small CSV files to the import and looks at the items, reference rows, reports and errors
// that come out. A file goes through import(), which supplies the fixture's context, date and
// calendar, and the stored item is then looked up by title with only(). Several tests also run
// preview() on the same bytes, always before the import, because the import makes serial numbers
// and names known. The remaining tests check that a refused file or a failed save leaves the
// context unchanged.
class CSVImport : public TransferFixture
{
protected:
    // The default currency is CHF while the small store uses EUR, so a currency that came from the
    // default can be told from one that was read.
    Report import(const QByteArray& bytes)
    {
        return importCSV(bytes, *context(), now, QStringLiteral("CHF"), calendar);
    }
    // Expects exactly one item with the title. The check records a failure but does not stop, and
    // the result is null when nothing was found, so a caller that goes on with the pointer should
    // assert it first.
    WarrantyItem* only(const QString& title)
    {
        const QList<WarrantyItem*> found
            = context()->fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return i.title() == title; }, {}, {} });
        EXPECT_EQ(found.size(), 1) << title.toStdString();
        return found.value(0);
    }
    // Lists one text per stored row, in fetch order. T must be written out at the call, as it
    // cannot be deduced from a lambda.
    template <class T> QStringList names(std::function<QString(const T&)> name)
    {
        QStringList out;
        for (const T* row : context()->fetch<T>())
            out.append(name(*row));
        return out;
    }
};

TEST_F(CSVImport, RowBecomesAnItemWithItsLinksAndValues)
{
    makeSmallStore(*context());
    // The row mixes spellings on purpose: known names in other cases, a French price, two date
    // forms and a tag list with a gap and a repeat.
    const Report report = import(
        "Nom;Catégorie;Marque;Fabricant;Modèle;Numéro de série;Date d’achat;Expiration;Statut;Prix;Coût total;Devise;"
        "Vendeur;Acheteur;Tags;Réparabilité;Valeur de remplacement;État\n"
        "Four;CUISINE;bosch;Miele AG;H 7;SN 1;14/03/2024;2034-03-14;Expirée;1 234,50 €;1;eur;Darty;"
        "Paul Émile Fontaine;Maison, Important,,maison;COMPLIQUE;99.5;vendu\n");
    EXPECT_EQ(report, (Report { 1, {} }));
    WarrantyItem* item = only(QStringLiteral("Four"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->categoryEntity()->name(), QStringLiteral("Cuisine")); // the stored row
    // CUISINE is linked to the stored category row, while the built-in category stays at "Autre".
    EXPECT_EQ(item->categoryRawValue(), QStringLiteral("Autre"));
    EXPECT_EQ(item->brandEntity()->name(), QStringLiteral("Bosch"));
    // The text keeps the spelling of the file, the link goes to the stored "Bosch".
    EXPECT_EQ(item->brand(), QStringLiteral("bosch"));
    EXPECT_EQ(item->manufacturer()->name(), QStringLiteral("Miele AG"));
    EXPECT_EQ(item->modelNumber(), QStringLiteral("H 7"));
    EXPECT_EQ(item->serialNumber(), QStringLiteral("SN 1"));
    EXPECT_EQ(item->purchaseDate(), paris(2024, 3, 14, 0, 0));
    // The purchase is midnight in Paris and the expiry midnight UTC, an hour later on the Paris
    // clock, so the ten years are complete: 120 months.
    EXPECT_EQ(item->warrantyDurationMonths(), 120);
    // The blank between thousands, the decimal comma and the euro sign are all accepted.
    EXPECT_EQ(item->purchasePrice(), 1234.5);
    EXPECT_EQ(item->currency(), QStringLiteral("EUR"));
    EXPECT_EQ(item->vendorEntity()->companyName(), QStringLiteral("Darty"));
    EXPECT_EQ(item->vendor(), QStringLiteral("Darty"));
    // The first word is the first name and all the rest the last name.
    EXPECT_EQ(item->buyer()->firstName(), QStringLiteral("Paul"));
    EXPECT_EQ(item->buyer()->lastName(), QStringLiteral("Émile Fontaine"));
    QStringList tags;
    for (const ItemTag* tag : item->tags())
        tags.append(tag->name());
    // The empty entry is dropped, and "maison" repeats "Maison" and is not linked twice. The order
    // of the file is kept.
    EXPECT_EQ(tags, (QStringList { QStringLiteral("Maison"), QStringLiteral("Important") }));
    EXPECT_EQ(item->repairability(), Repairability::complex);
    EXPECT_EQ(item->replacementValue(), 99.5);
    EXPECT_EQ(item->lifecycle(), LifecycleStatus::sold);
    EXPECT_TRUE(item->warranties().isEmpty());
    EXPECT_TRUE(item->extensions().isEmpty());
    // The category in capitals found the stored row and did not add a second one.
    EXPECT_EQ(names<EquipmentCategory>([](const EquipmentCategory& c) { return c.name(); }).size(), 1);
}

TEST_F(CSVImport, TheNullDateOfSpreadsheetsReadsAsNoDate)
{
    // "01/01/0001" at midnight in Paris is year 0 in UTC, which no export or backup could write.
    import("Nom;Date d’achat;Expiration\nGrille-pain;01/01/0001;01/01/0001\n");
    WarrantyItem* item = only(QStringLiteral("Grille-pain"));
    ASSERT_TRUE(item);
    // Both cells count as empty: the purchase falls back to the import date and the length to 24
    // months.
    EXPECT_EQ(item->purchaseDate(), now);
    EXPECT_EQ(item->warrantyDurationMonths(), 24);
}

TEST_F(CSVImport, RowsWhoseDatesPassTheYear9999AreSkippedByName)
{
    struct Case {
        const char* title;
        const char* purchase;
        const char* expiry;
        bool imported;
    };
    // A date past the limit is not treated like an unreadable one, which would fall back to a
    // default: the row is refused. The limit also covers the computed end, so 31/12/9997 passes
    // with its 24 default months and 31/12/9999 does not.
    const Case cases[] = {
        { "Horloge 9999", "31/12/9999", "", false }, // 24 months reach 10001
        { "Horloge 9997", "31/12/9997", "", true },
        { "Horloge 10000", "01/01/10000", "", false },
        { "Horloge ISO 10000", "10000-01-01", "", false },
        { "Horloge expirant en 10000", "2024-01-01", "01.01.10000", false },
        { "Horloge expirant fin 9999", "31/12/9998", "31/12/9999", true },
    };
    QByteArray file = "Nom;Date d’achat;Expiration\n";
    QStringList refused;
    for (const Case& c : cases) {
        file += QByteArray(c.title) + ";" + c.purchase + ";" + c.expiry + "\n";
        if (!c.imported)
            refused.append(QString::fromUtf8(c.title));
    }

    // Previewed before the import, so both judge the same store.
    const Preview announced = preview(file, *context());
    const Report report = import(file);
    EXPECT_EQ(report.created, 2);
    EXPECT_EQ(report.skipped, (QMap<SkipReason, qint64> { { SkipReason::dateOutOfRange, 4 } }));
    EXPECT_EQ(announced.willCreate, report.created);
    EXPECT_EQ(announced.skipped, report.skipped);
    // Titles are listed in the order of the file, so that the user can find the rows.
    EXPECT_EQ(report.outOfRangeTitles, refused);
    EXPECT_EQ(report.localizedSummary(),
        QStringLiteral("2 équipement(s) importé(s), 4 ligne(s) ignorée(s). (date au-delà de l’an 9999 : 4) Dates "
                       "au-delà de l’an 9999, non importées : « Horloge 9999 », « Horloge 10000 », « Horloge ISO "
                       "10000 », « Horloge expirant en 10000 »."));
    for (const Case& c : cases) {
        const QList<WarrantyItem*> found = context()->fetch<WarrantyItem>(
            { [&](const WarrantyItem& i) { return i.title() == QString::fromUtf8(c.title); }, {}, {} });
        EXPECT_EQ(found.size(), c.imported ? 1 : 0) << c.title;
    }
    // From 31/12/9998 to 31/12/9999 is 12 whole months, so a given expiry replaces the default
    // length.
    EXPECT_EQ(only(QStringLiteral("Horloge expirant fin 9999"))->warrantyDurationMonths(), 12);
}

TEST_F(CSVImport, RowWithOnlyATitleTakesTheDefaults)
{
    import("Nom\nGrille-pain\n");
    WarrantyItem* item = only(QStringLiteral("Grille-pain"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->purchaseDate(), now);
    EXPECT_EQ(item->warrantyDurationMonths(), 24);
    EXPECT_EQ(item->currency(), QStringLiteral("CHF"));
    // A missing brand is stored as empty text, a missing serial number as no value at all.
    EXPECT_EQ(item->brand(), QString());
    EXPECT_EQ(item->serialNumber(), std::nullopt);
    EXPECT_EQ(item->brandEntity(), nullptr);
    EXPECT_EQ(item->buyer(), nullptr);
    EXPECT_TRUE(item->tags().isEmpty());
    EXPECT_EQ(item->repairability(), std::nullopt);
    EXPECT_EQ(item->lifecycle(), LifecycleStatus::active);
}

TEST_F(CSVImport, NewReferenceRecordsGetTheirDefaults)
{
    import("Nom;Catégorie;Tags;Acheteur\nA;Cuisine;Maison;Fontaine\nB;cuisine;maison;fontaine\n");
    // Rows A and B spell the names differently. The first row creates the reference records in its
    // own spelling and the second reuses them.
    const QList<EquipmentCategory*> categories = context()->fetch<EquipmentCategory>();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0]->name(), QStringLiteral("Cuisine"));
    EXPECT_EQ(categories[0]->symbol(), QStringLiteral("shippingbox"));
    EXPECT_EQ(categories[0]->colorHex(), QStringLiteral("#4A90E2"));
    EXPECT_EQ(categories[0]->createdAt(), now);
    const QList<ItemTag*> tags = context()->fetch<ItemTag>();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0]->colorHex(), QStringLiteral("#6C5CE7"));
    const QList<Buyer*> buyers = context()->fetch<Buyer>();
    ASSERT_EQ(buyers.size(), 1);
    // A name of a single word is taken as the last name.
    EXPECT_EQ(buyers[0]->firstName(), QString());
    EXPECT_EQ(buyers[0]->lastName(), QStringLiteral("Fontaine"));
    // Both items share one buyer row, found again despite the small letter.
    EXPECT_EQ(only(QStringLiteral("B"))->buyer(), buyers[0]);
}

TEST_F(CSVImport, DurationComesFromTheExpiryInWholeMonths)
{
    struct Case {
        const char* purchase;
        const char* expiry;
        qint64 months;
    };
    // Only complete months count: one day short of two years gives 23. Where no complete month
    // remains, as with 14 March to 13 April, or the expiry lies before the purchase, is empty or
    // cannot be read, the default of 24 applies.
    const Case cases[] = {
        { "2024-03-14", "2026-03-14", 24 },
        { "2024-03-14", "2026-03-13", 23 },
        { "2024-03-14", "2034-03-14", 120 },
        { "2024-03-14", "2024-04-13", 24 },
        { "2024-03-14", "2023-03-14", 24 },
        { "2024-03-14", "", 24 },
        { "2024-03-14", "demain", 24 },
    };
    int n = 0;
    QByteArray file = "Nom;Date d’achat;Expiration\n";
    // n grows while the file is written, so it ends as the number of cases and the titles run from
    // "Objet 0".
    for (const Case& c : cases)
        file += QByteArray("Objet ") + QByteArray::number(n++) + ";" + c.purchase + ";" + c.expiry + "\n";
    import(file);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(only(QStringLiteral("Objet %1").arg(i))->warrantyDurationMonths(), cases[i].months);
    }
}

TEST_F(CSVImport, ReadsTheDateFormsItKnows)
{
    struct Case {
        const char* text;
        std::optional<QDateTime> date;
    };
    // A padded ISO date is midnight UTC, the other day forms are midnight in Paris; even
    // "2024-3-4" without padding is. Month names, two-digit years, fractions of a second and
    // impossible days give no date. The year limits apply to the UTC value: midnight in Paris on
    // 01/01/0001 falls before year 1 in UTC, while 0001-01-01 is its very first moment.
    const Case cases[] = {
        { "2024-03-14T09:00:00Z", utc(2024, 3, 14, 9) },
        { "2024-03-14T10:00:00+01:00", utc(2024, 3, 14, 9) },
        { "2024-03-14", utc(2024, 3, 14) },
        { "14/03/2024", paris(2024, 3, 14, 0, 0) },
        { "14.03.2024", paris(2024, 3, 14, 0, 0) },
        { "2024-3-4", paris(2024, 3, 4, 0, 0) },
        { "4/3/2024", paris(2024, 3, 4, 0, 0) },
        { "14 mars 2024", std::nullopt },
        { "31/02/2024", std::nullopt },
        { "14/03/24", std::nullopt },
        { "2024-03-14T09:00:00.5Z", std::nullopt },
        { "", std::nullopt },
        // Only what the archive can write again: years 1 to 9999 in UTC.
        { "01/01/0001", std::nullopt },
        { "0001-01-01", utc(1, 1, 1) },
        { "02/01/0001", paris(1, 1, 2, 0, 0) },
        { "31/12/9999", paris(9999, 12, 31, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDate(QString::fromUtf8(c.text), calendar), c.date);
    }
}

TEST_F(CSVImport, CurrencyIsThreeCharactersUpperCasedOrTheDefault)
{
    import("Nom;Devise\nA;eur\nB;€\nC;EURO\nD;\nE;chf \nF;ßx\n");
    // The sign "€" and "EURO" have one and four characters, so both yield the default.
    EXPECT_EQ(only(QStringLiteral("A"))->currency(), QStringLiteral("EUR"));
    EXPECT_EQ(only(QStringLiteral("B"))->currency(), QStringLiteral("CHF"));
    EXPECT_EQ(only(QStringLiteral("C"))->currency(), QStringLiteral("CHF"));
    EXPECT_EQ(only(QStringLiteral("D"))->currency(), QStringLiteral("CHF"));
    EXPECT_EQ(only(QStringLiteral("E"))->currency(), QStringLiteral("CHF"));
    // "ßx" has two characters but "SSX" has three, so the length is checked after upper-casing.
    EXPECT_EQ(only(QStringLiteral("F"))->currency(), QStringLiteral("SSX")); // ß upper-cases to SS
}

TEST_F(CSVImport, SkipsRowsWithoutTitleOrWithAKnownSerial)
{
    const SmallStore s = makeSmallStore(*context());
    // Serial numbers are compared without case or outer blanks, but inner blanks count: "fd 0412
    // 00817" is the washer's, "FD041200817" is not. " ab-1 " repeats a serial from an earlier row
    // of the same file. Empty serials never match each other, so both "Sans série" rows come in.
    const Report report = import("Nom;Numéro de série;Marque\n"
                                 " \t;X1;Nouvelle\n"
                                 "Four;fd 0412 00817;Nouvelle\n"
                                 "Four 2;FD041200817;\n"
                                 "Hotte;AB-1;\n"
                                 "Hotte bis; ab-1 ;\n"
                                 "Sans série 1;;\n"
                                 "Sans série 2;;\n");
    EXPECT_EQ(report.created, 4);
    EXPECT_EQ(report.skipped,
        (QMap<SkipReason, qint64> { { SkipReason::emptyTitle, 1 }, { SkipReason::duplicateSerial, 2 } }));
    EXPECT_EQ(report.localizedSummary(),
        QStringLiteral("4 équipement(s) importé(s), 3 ligne(s) ignorée(s). "
                       "(sans nom : 1, numéro de série déjà connu : 2)"));
    // Skipped rows create nothing, not even their brand.
    EXPECT_EQ(context()->fetchCount<Brand>(), 1);
    // A row with a known serial is skipped, not merged: the washer keeps its title.
    EXPECT_EQ(s.washer->title(), QStringLiteral("Lave-linge Série 8"));
}

TEST_F(CSVImport, ImportWhoseEveryRowIsSkippedStillSaves)
{
    const Report report = import("Nom;Marque\n;Bosch\n");
    EXPECT_EQ(report.created, 0);
    EXPECT_EQ(
        report.localizedSummary(), QStringLiteral("0 équipement(s) importé(s), 1 ligne(s) ignorée(s). (sans nom : 1)"));
    // Without skipped rows the summary ends after the counts, with no list of reasons.
    EXPECT_EQ(
        (Report { 3, {} }).localizedSummary(), QStringLiteral("3 équipement(s) importé(s), 0 ligne(s) ignorée(s)."));
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(CSVImport, BadFilesFailBeforeAnythingIsTouched)
{
    makeSmallStore(*context());
    struct Case {
        const char* why;
        QByteArray bytes;
        AppError error;
    };
    // The byte E9 is é in Latin-1 and does not form valid UTF-8 with the letter after it. A line
    // of bare separators is no data row. Of the columns, "Nom" is the one whose absence is an
    // error here.
    const Case cases[] = {
        { "not UTF-8", "Nom\nT\xE9l\xE9viseur\n", AppError::csvNotUTF8() },
        { "no data row", "Nom;Marque\n\n;\n", AppError::csvHasNoRows() },
        { "no Nom", "Titre;Marque\nFour;Bosch\n", AppError::csvMissingColumn(QStringLiteral("Nom")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The first run imports and the second previews: both must refuse the file with the same
        // error.
        for (int run = 0; run < 2; ++run) {
            try {
                if (run == 0)
                    import(c.bytes);
                else
                    preview(c.bytes, *context());
                ADD_FAILURE() << "no error";
            } catch (const AppError& error) {
                EXPECT_EQ(error, c.error);
            }
            // The error comes before any row is created, so nothing is pending and no undo is
            // needed by the caller.
            EXPECT_FALSE(context()->hasChanges());
        }
    }
}

TEST_F(CSVImport, FailedSaveLeavesTheContextAsItWas)
{
    const SmallStore s = makeSmallStore(*context());
    container()->failNextSave();
    // The row links to stored rows, Bosch and Maison, and also creates new ones, Neuve and
    // Nouveau. The undo therefore has to remove rows and repair existing lists.
    EXPECT_THROW(import("Nom;Marque;Catégorie;Tags\nFour;Bosch;Neuve;Maison,Nouveau\n"), PersistenceError);
    EXPECT_FALSE(context()->hasChanges());
    // The stored brand and tag list the washer alone again.
    EXPECT_EQ(s.bosch->items(), QList<WarrantyItem*> { s.washer });
    EXPECT_EQ(s.maison->items(), QList<WarrantyItem*> { s.washer });
    // A later save must not bring the failed rows in: the counts are still those of the small
    // store.
    context()->save();
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 2);
    EXPECT_EQ(context()->fetchCount<EquipmentCategory>(), 1);
    EXPECT_EQ(context()->fetchCount<ItemTag>(), 2);
}

// A generated file with titles missing, serials repeated (in the file and against the store),
// rows cut short, reference names in several spellings, new and known, some behind the export's
// text mark: the preview says what the import does.
TEST_F(CSVImport, PreviewEqualsTheImportOnAGeneratedFile)
{
    makeSmallStore(*context());
    // The seed is fixed, so every run builds the same file and a failure can be repeated.
    QRandomGenerator random(42);
    // Draws one entry at random. Listing an entry twice, as with the empty serial below, makes it
    // come up more often.
    const auto pick = [&](const QStringList& list) { return list[int(random.bounded(list.size()))]; };
    const QStringList titles { QStringLiteral("Four"), QStringLiteral("Radio"), QStringLiteral("  "), QString(),
        QStringLiteral("'=Somme") };
    // "'-S3" and "-s3" are one serial number once the text mark is removed and case is ignored.
    // The lone combining accent tests a cell that holds no letter.
    const QStringList serials { QString(), QString(), QStringLiteral("S1"), QStringLiteral("s1 "), QStringLiteral("S2"),
        QStringLiteral("FD 0412 00817"), QStringLiteral("\u0301"), QStringLiteral("'-S3"), QStringLiteral("-s3") };
    const QStringList categories { QString(), QStringLiteral("Cuisine"), QStringLiteral("cuisine"),
        QStringLiteral("Salon"), QStringLiteral("SALON"), QStringLiteral("Garage") };
    // Used for both Marque and Fabricant, as the categories also serve for Vendeur: the same name
    // must be counted apart for each kind of reference.
    const QStringList brands { QString(), QStringLiteral("Bosch"), QStringLiteral("BOSCH"), QStringLiteral("Miele"),
        QStringLiteral("Mièle"), QStringLiteral("\u0301"), QStringLiteral("'+Plus"), QStringLiteral("+plus") };
    const QStringList buyers { QString(), QStringLiteral("Léa Fontaine"), QStringLiteral("lea fontaine"),
        QStringLiteral("Paul Émile"), QStringLiteral("Fontaine") };
    const QStringList tags { QString(), QStringLiteral("Maison"), QStringLiteral("maison, Bureau"),
        QStringLiteral("Bureau,,Cave"), QStringLiteral(" \n ,Cave") };
    QString file = QStringLiteral("Nom;Numéro de série;Catégorie;Marque;Fabricant;Vendeur;Acheteur;Tags;Prix\n");
    for (int i = 0; i < 300; ++i) {
        // trimmed() acts on the " %1;" part alone, so the number follows the title directly:
        // "Four" in row 1 is "Four1". In every third row the number is empty, and there the title
        // can be blank. The tags are quoted because one choice contains a line feed.
        file += pick(titles) + QStringLiteral(" %1;").arg(i % 3 == 0 ? QString() : QString::number(i)).trimmed()
            + pick(serials) + QLatin1Char(';') + pick(categories) + QLatin1Char(';') + pick(brands) + QLatin1Char(';')
            + pick(brands) + QLatin1Char(';') + pick(categories) + QLatin1Char(';') + pick(buyers)
            + QStringLiteral(";\"") + pick(tags) + QStringLiteral("\";") + QString::number(i) + QLatin1Char('\n');
        // Adds a row of just two cells after rows 7, 32, 57 and so on, twelve in all. The cells
        // missing at its end must read as empty.
        if (i % 25 == 7)
            file += pick(titles) + QLatin1Char(';') + pick(serials) + QLatin1Char('\n');
    }
    const QByteArray bytes = file.toUtf8();

    // The names are taken before the import, so that what it adds can be separated from what was
    // there.
    const QStringList categoriesBefore = names<EquipmentCategory>([](const EquipmentCategory& c) { return c.name(); });
    const QStringList brandsBefore = names<Brand>([](const Brand& b) { return b.name(); });
    const QStringList manufacturersBefore = names<Manufacturer>([](const Manufacturer& m) { return m.name(); });
    const QStringList vendorsBefore = names<Vendor>([](const Vendor& v) { return v.companyName(); });
    const QStringList buyersBefore = names<Buyer>([](const Buyer& b) { return b.displayName(); });
    const QStringList tagsBefore = names<ItemTag>([](const ItemTag& t) { return t.name(); });

    const Preview p = preview(bytes, *context());
    // A second preview gives the same answer, so the first one left nothing behind that counts as
    // known.
    EXPECT_EQ(preview(bytes, *context()), p);
    const Report r = import(bytes);

    EXPECT_EQ(p.willCreate, r.created);
    EXPECT_EQ(p.skipped, r.skipped);
    // Makes sure the generated file really contains both kinds of skipped row.
    EXPECT_GT(r.skipped.value(SkipReason::emptyTitle), 0);
    EXPECT_GT(r.skipped.value(SkipReason::duplicateSerial), 0);
    // Cuts off as many names as there were before. This relies on fetch listing new rows after the
    // old ones, and it compares the order of creation along with the names.
    const auto added = [](const QStringList& before, const QStringList& after) { return after.mid(before.size()); };
    EXPECT_EQ(p.newCategories,
        added(categoriesBefore, names<EquipmentCategory>([](const EquipmentCategory& c) { return c.name(); })));
    EXPECT_EQ(p.newBrands, added(brandsBefore, names<Brand>([](const Brand& b) { return b.name(); })));
    EXPECT_EQ(p.newManufacturers,
        added(manufacturersBefore, names<Manufacturer>([](const Manufacturer& m) { return m.name(); })));
    EXPECT_EQ(p.newVendors, added(vendorsBefore, names<Vendor>([](const Vendor& v) { return v.companyName(); })));
    EXPECT_EQ(p.newBuyers, added(buyersBefore, names<Buyer>([](const Buyer& b) { return b.displayName(); })));
    EXPECT_EQ(p.newTags, added(tagsBefore, names<ItemTag>([](const ItemTag& t) { return t.name(); })));
    EXPECT_EQ(p.newBrands.size(), 2); // Miele or Mièle, and +Plus, each as the first row wrote it
    EXPECT_EQ(p.newTags.size(), 2); // Bureau and Cave; Maison is stored
    EXPECT_EQ(p.newReferentialCount(),
        p.newCategories.size() + p.newBrands.size() + p.newManufacturers.size() + p.newVendors.size()
            + p.newBuyers.size() + p.newTags.size());
}

TEST_F(CSVImport, PreviewOfAFileWhoseEveryRowIsSkippedIsEmpty)
{
    makeSmallStore(*context());
    // The first row has no title and the other two carry the washer's serial number, once in small
    // letters. "Neuve" stands only in skipped rows, so it must not be announced as a new brand.
    const Preview p
        = preview("Nom;Numéro de série;Marque\n;;Neuve\nFour;FD 0412 00817;Neuve\nFour;fd 0412 00817;\n", *context());
    // Empty means that nothing would be created; the three skipped rows are still counted.
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(p.skippedCount(), 3);
    EXPECT_EQ(p.newReferentialCount(), 0);
    EXPECT_FALSE(context()->hasChanges());
}
