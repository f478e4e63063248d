// What the detail page shows of an item, its warning toggles and its dossier export.
#include "DetailFixture.h"
#include "detail/ItemDetailModel.h"
#include "format/Formatting.h"
#include "shell/ScreenFactories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
using Section = ItemDetailModel::Section;
using Model = ItemDetailModel;

// Keeps the order of the rows, so a comparison also checks how the page arranges them.
QStringList labels(const QList<Model::Row>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.label);
    return out;
}

// Finds a row by its key and not by its French label. A missing row gives a marker text, so it
// can't be mistaken for a row whose value is empty, which the tests also expect.
QString value(const QList<Model::Row>& rows, const QString& key)
{
    for (const auto& r : rows) {
        if (r.key == key)
            return r.value;
    }
    return QStringLiteral("<absent>");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ItemDetailModelTest : public DetailFixture
{
};

TEST_F(ItemDetailModelTest, SectionsShowOnlyForTheDataTheyNeed)
{
    // Given an item expired long ago (no suggestion) and one still covered (suggestions).
    WarrantyItem* old = item(QStringLiteral("Ancien"), paris(2015, 1, 1), 12);
    // The factory's defaults keep this one covered until March 2027.
    WarrantyItem* bare = item(QStringLiteral("Nu"));
    save();
    // Checks the premise first: the actions section is missing from the next list because there is
    // nothing to suggest. The other item checks the opposite case.
    ASSERT_TRUE(Model(app.services, old->id()).suggestions().isEmpty());
    EXPECT_EQ(Model(app.services, old->id()).sections(),
        (QList<Section> { Section::header, Section::coverage, Section::information, Section::warranties,
            Section::notifications, Section::documents }));
    ASSERT_FALSE(Model(app.services, bare->id()).suggestions().isEmpty());
    // Just the first four sections are compared, enough to see where the actions go.
    EXPECT_EQ(Model(app.services, bare->id()).sections().mid(0, 4),
        (QList<Section> { Section::header, Section::coverage, Section::actions, Section::information }));

    // A vendor known by its text alone is no vendor record; empty notes are no notes.
    old->setVendor(QStringLiteral("Boulanger"));
    old->setNotes(QString());
    save();
    EXPECT_FALSE(Model(app.services, old->id()).sections().contains(Section::vendor));
    EXPECT_FALSE(Model(app.services, old->id()).sections().contains(Section::notes));

    // When every record is there, every section shows, in page order.
    old->setManufacturer(manufacturer(QStringLiteral("Bosch")));
    // A vendor record brings the section that the vendor's name as plain text did not.
    old->setVendorEntity(vendor(QStringLiteral("Darty")));
    old->setBuyer(buyer(QStringLiteral("Léa"), QStringLiteral("Martin")));
    contract(QStringLiteral("Pack"), { old }, paris(2016, 1, 1));
    // A single blank is enough to count as notes; only an empty text is left out.
    old->setNotes(QStringLiteral(" "));
    save();
    // The actions are still absent, since the records added here don't give the long expired item
    // any suggestion.
    EXPECT_EQ(Model(app.services, old->id()).sections(),
        (QList<Section> { Section::header, Section::coverage, Section::information, Section::manufacturer,
            Section::vendor, Section::buyer, Section::warranties, Section::contracts, Section::notifications,
            Section::documents, Section::notes }));
}

TEST_F(ItemDetailModelTest, CoverageRowsAndTimeRemaining)
{
    WarrantyItem* i = item(QStringLiteral("Lave-linge"), paris(2025, 3, 15), 24);
    i->setPurchasePrice(499);
    save();
    const auto rows = Model(app.services, i->id()).coverageRows();
    // Without a category record there is no replacement row yet, which leaves five.
    EXPECT_EQ(labels(rows),
        (QStringList { "Acheté le", "Garantie initiale", "Expiration finale", "Temps restant", "Valeur totale" }));
    EXPECT_EQ(value(rows, "purchased"), QStringLiteral("15 mars 2025"));
    EXPECT_EQ(value(rows, "initial"), QStringLiteral("24 mois — jusqu’au 15 mars 2027"));
    EXPECT_EQ(value(rows, "final"), QStringLiteral("15 mars 2027"));
    // The expected amount goes through the same formatter, so the test doesn't depend on which
    // blanks or separators it uses.
    EXPECT_EQ(value(rows, "total"), Formatting::currency(499, QStringLiteral("EUR")));

    // The item's own currency, whatever the others use.
    i->setCurrency(QStringLiteral("USD"));
    save();
    EXPECT_EQ(value(Model(app.services, i->id()).coverageRows(), "total"), Formatting::currency(499, "USD"));

    // With a category that has a lifespan, a sixth row.
    auto* category = context().create<EquipmentCategory>();
    category->setName(QStringLiteral("Électroménager"));
    category->setExpectedLifespanMonths(120);
    i->setCategoryEntity(category);
    save();
    // 120 months from the purchase on 15 March 2025.
    EXPECT_EQ(value(Model(app.services, i->id()).coverageRows(), "replacement"), QStringLiteral("15 mars 2035"));

    // The time left is counted in calendar days from the pinned 15 March 2026. The second purchase
    // gives an end at 8:00 that day, four hours before the pinned noon, and still reads "0 jours"
    // and not expired. The third ends on 29 April: 16 days to the end of March plus 29 make 45.
    const struct {
        const char* name;
        QDateTime purchase;
        QString expected;
    } cases[] = {
        { "expired three days ago", paris(2024, 3, 12), QStringLiteral("Expirée depuis 3 jours") },
        { "expires today", paris(2024, 3, 15, 8), QStringLiteral("0 jours") },
        { "expires in 45 days", paris(2024, 4, 29), QStringLiteral("45 jours") },
    };
    for (const auto& c : cases) {
        WarrantyItem* dated = item(QString::fromLatin1(c.name), c.purchase, 24);
        save();
        EXPECT_EQ(value(Model(app.services, dated->id()).coverageRows(), "remaining"), c.expected) << c.name;
    }
}

// An e-mail that is not empty settles the matter, even when no link can be made from it; the phone
// is then not tried. An empty e-mail counts as none and lets the phone through.
TEST_F(ItemDetailModelTest, VendorContactPrefersTheEmailAndNeverFallsBackFromABadOne)
{
    const struct {
        const char* name;
        std::optional<QString> email;
        std::optional<QString> phone;
        QString expected; // empty: no link
    } cases[] = {
        { "e-mail and phone", QStringLiteral("sav@darty.fr"), QStringLiteral("01 23"), "mailto:sav@darty.fr" },
        { "empty e-mail, phone", QString(), QStringLiteral("+1 (2) 3"), "tel:+123" },
        { "no e-mail, phone", std::nullopt, QStringLiteral("01.23"), "tel:0123" },
        { "an invalid e-mail gives nothing", QStringLiteral("sav darty"), QStringLiteral("0123"), "" },
        { "an e-mail with parameters gives nothing", QStringLiteral("a@b.fr?bcc=c@d.fr"), QStringLiteral("0123"), "" },
        { "neither", std::nullopt, QString(), "" },
    };
    for (const auto& c : cases) {
        WarrantyItem* i = item(QStringLiteral("Four"));
        i->setVendorEntity(vendor(QStringLiteral("Darty"), c.email, c.phone));
        // Works on the item alone, without a model, so nothing needs to be saved first.
        const auto url = Model::vendorContactURL(*i);
        EXPECT_EQ(url ? url->toString() : QString(), c.expected) << c.name;
    }
    // An item without a vendor record has no contact.
    EXPECT_FALSE(Model::vendorContactURL(*item(QStringLiteral("Sans vendeur"))));
}

TEST_F(ItemDetailModelTest, ClaimShareTextLeavesOutWhatIsMissing)
{
    WarrantyItem* i = item(QStringLiteral("Perceuse"), paris(2025, 3, 15), 24);
    i->setBrand(QStringLiteral("Makita"));
    save();
    Model model(app.services, i->id());
    // One line for each known detail, in the order title, brand, model number, serial number, end
    // of warranty.
    EXPECT_EQ(model.claimShareText(), QStringLiteral("Perceuse\nMakita\nGarantie jusqu’au 15 mars 2027"));
    i->setBrand(QString());
    // The same model gives the new text without a save, since it is put together from the item at
    // each call. An empty brand is left out like a missing one, with no blank line in its place.
    EXPECT_EQ(model.claimShareText(), QStringLiteral("Perceuse\nGarantie jusqu’au 15 mars 2027"));
    i->setModelNumber(QStringLiteral("DHP482"));
    i->setSerialNumber(QStringLiteral("SN-1"));
    EXPECT_EQ(model.claimShareText(), QStringLiteral("Perceuse\nDHP482\nSN-1\nGarantie jusqu’au 15 mars 2027"));
}

TEST_F(ItemDetailModelTest, InformationRowsShowDashesAndTheLifecycle)
{
    WarrantyItem* i = item(QStringLiteral("Télé"));
    i->setCategoryRawValue(QStringLiteral("Audio-vidéo"));
    save();
    Model model(app.services, i->id());
    auto rows = model.informationRows();
    // There is no lifecycle row while the item keeps the status it was created with.
    EXPECT_EQ(labels(rows), (QStringList { "N° de série", "Vendeur", "Catégorie", "Acheteur" }));
    EXPECT_EQ(value(rows, "serial"), QStringLiteral("—"));
    EXPECT_EQ(value(rows, "vendor"), QStringLiteral("—"));
    EXPECT_EQ(value(rows, "buyer"), QStringLiteral("—"));
    EXPECT_EQ(value(rows, "category"), QStringLiteral("Audio-vidéo"));

    i->setSerialNumber(QString());
    i->setLifecycle(LifecycleStatus::sold);
    i->setLifecycleDate(paris(2026, 3, 1));
    i->setResalePrice(150);
    i->setBuyer(buyer(QStringLiteral("Léa"), QStringLiteral("Martin")));
    rows = model.informationRows();
    // The dash stands for a missing serial number; one stored as an empty text is shown empty. The
    // same row read "—" before the number was set.
    EXPECT_EQ(value(rows, "serial"), QString());
    EXPECT_EQ(value(rows, "buyer"), QStringLiteral("Léa Martin"));
    // Status, date and resale price are joined by a middle dot.
    EXPECT_EQ(value(rows, "lifecycle"),
        QStringLiteral("Vendu · 1 mars 2026 · ") + Formatting::currency(150, QStringLiteral("EUR")));
    i->setLifecycle(LifecycleStatus::discarded);
    i->setLifecycleDate(std::nullopt);
    i->setResalePrice(std::nullopt);
    // Without a date and a price, the status stands alone and no separator is left over.
    EXPECT_EQ(value(model.informationRows(), "lifecycle"), QStringLiteral("Jeté"));
}

TEST_F(ItemDetailModelTest, WarrantiesByEndDateAndTheirStateOnTheInstant)
{
    WarrantyItem* i = item(QStringLiteral("Frigo"));
    // Created first although it ends last, so the order checked below can't be the order of
    // creation.
    auto* later = warranty(i, WarrantyKind::legal, paris(2024, 1, 1), paris(2027, 1, 1), QStringLiteral("A"));
    auto* tieFirst = warranty(i, WarrantyKind::seller, paris(2024, 1, 1), paris(2026, 6, 1), QStringLiteral("B"));
    auto* tieSecond
        = warranty(i, WarrantyKind::manufacturer, paris(2024, 1, 1), paris(2026, 6, 1), QStringLiteral("C"));
    // This one and the next lie on both sides of the limit: an end one second ago is expired, an
    // end at this very instant is still valid.
    auto* justGone = warranty(i, WarrantyKind::supplemental, paris(2024, 1, 1), now().addSecs(-1));
    auto* endsNow = warranty(i, WarrantyKind::supplemental, paris(2024, 1, 1), now());
    justGone->setAlertLeadDays(7);
    save();
    const QList<DeviceWarranty*> sorted = Model::sortedWarranties(*i);
    ASSERT_EQ(sorted.size(), 5);
    // The earliest end comes first, even when two ends are one second apart.
    EXPECT_EQ(sorted[0], justGone);
    EXPECT_EQ(sorted[1], endsNow);
    // Equal ends keep the stored order, whatever the kind.
    EXPECT_EQ(sorted.indexOf(tieFirst) + 1, sorted.indexOf(tieSecond));
    EXPECT_EQ(sorted.last(), later);

    Model model(app.services, i->id());
    const auto gone = model.warrantyTexts(*justGone);
    EXPECT_EQ(gone.state, QStringLiteral("Expirée"));
    EXPECT_TRUE(gone.expired);
    // The bell shows the lead time in days. The warranty next to it has no lead time set, so it
    // has no bell.
    EXPECT_EQ(gone.bell, QStringLiteral("7 j"));
    EXPECT_EQ(model.warrantyTexts(*endsNow).state, QStringLiteral("Valide"));
    EXPECT_FALSE(model.warrantyTexts(*endsNow).bell);
    EXPECT_EQ(model.warrantyTexts(*later).title, QStringLiteral("Garantie légale · A"));
    EXPECT_EQ(model.warrantyTexts(*later).period, QStringLiteral("Du 1 janv. 2024 au 1 janv. 2027"));
}

TEST_F(ItemDetailModelTest, CoversAlsoNamesTheOthersInPlainCodePointOrder)
{
    WarrantyItem* self = item(QStringLiteral("Four"));
    auto* alone = contract(QStringLiteral("Seul"), { self }, paris(2027, 1, 1));
    // The item itself stands between the two others, and these are given out of order, so the text
    // has to leave it out and sort the rest.
    auto* shared = contract(QStringLiteral("Pack"),
        { item(QStringLiteral("Lave-linge")), self, item(QStringLiteral("Aspirateur")) }, paris(2026, 1, 1));
    auto* cased = contract(QStringLiteral("Casse"),
        { self, item(QStringLiteral("aspirateur")), item(QStringLiteral("Zèbre")) }, paris(2028, 1, 1));
    save();
    // A contract covering this item alone gives no text, not an empty list of names.
    EXPECT_FALSE(Model::coversAlso(*alone, self->id()));
    EXPECT_EQ(Model::coversAlso(*shared, self->id()), QStringLiteral("Couvre aussi : Aspirateur, Lave-linge"));
    // Neither localised nor case-insensitive: an upper-case Z comes before a lower-case a.
    EXPECT_EQ(Model::coversAlso(*cased, self->id()), QStringLiteral("Couvre aussi : Zèbre, aspirateur"));
    // Contracts are ordered by their end, in 2026, 2027 and 2028, though the second was created
    // after the first.
    EXPECT_EQ(Model::sortedContracts(*self), (QList<SharedWarrantyExtension*> { shared, alone, cased }));
}

TEST_F(ItemDetailModelTest, TogglesAreStoredInPressOrderAndSaved)
{
    // A press removes the first equal value if there is one, and otherwise appends. From 14, 7 the
    // press on 7 leaves 14 and the press on 0 then gives 14, 0. In 2, 7, 2 one press on 2 takes
    // the first and leaves 7, 2. The list is never sorted.
    const struct {
        const char* name;
        QList<qint64> stored;
        QList<qint64> presses;
        QList<qint64> expected;
    } cases[] = {
        { "two presses append in order", {}, { 30, 0 }, { 30, 0 } },
        { "turning off keeps the others' order", { 7, 2, 30 }, { 2 }, { 7, 30 } },
        { "a value without toggle stays", { 14, 7 }, { 7, 0 }, { 14, 0 } },
        { "a repeated value goes one at a time", { 2, 7, 2 }, { 2 }, { 7, 2 } },
    };
    int followUps = 0;
    // Replaces the real rescheduling with a counter. The function refers to a local variable, so
    // the queued calls have to be run before the test ends, as the processEvents below does.
    app.services.screens->rescheduleNotifications = [&](AppServices&) { ++followUps; };
    for (const auto& c : cases) {
        WarrantyItem* i = item(QString::fromLatin1(c.name));
        i->setAlertLeadDays(c.stored);
        save();
        Model model(app.services, i->id());
        for (const qint64 days : c.presses)
            EXPECT_TRUE(model.toggleAlertLead(days, nullptr)) << c.name;
        EXPECT_EQ(i->alertLeadDays(), c.expected) << c.name;
        // The press saved its change itself; the test doesn't call save after it.
        EXPECT_FALSE(context().hasChanges()) << c.name;
    }
    // Each saved change starts its own follow-up, on a later turn of the event loop.
    EXPECT_EQ(followUps, 0);
    QCoreApplication::processEvents();
    // Six presses in all, 2 + 1 + 2 + 1, and the follow-ups are not merged even though they run in
    // the same turn.
    EXPECT_EQ(followUps, 6);

    Model model(app.services, item(QStringLiteral("Libellés"))->id());
    QStringList shown;
    for (const auto& t : model.toggles())
        shown.append(t.label);
    // Four lead times have a toggle; 14 days is not among them, which is why that value could only
    // be carried along above.
    EXPECT_EQ(shown, (QStringList { "Le jour même", "2 jours avant", "1 semaine avant", "1 mois avant" }));
}

TEST_F(ItemDetailModelTest, DocumentsTellTheReceiptAndItsRecognisedCharacters)
{
    // The title depends on the receipt and the count on the text, each without regard to the
    // other. The last text has 5 characters as read: an accented letter made of two code points, a
    // "t", another accented letter, a blank and a flag. Counting UTF-16 units would give 9.
    const struct {
        const char* name;
        std::optional<QByteArray> receipt;
        std::optional<QString> text;
        QString title;
        std::optional<QString> count;
    } cases[] = {
        { "nothing", std::nullopt, std::nullopt, "Aucune facture jointe", std::nullopt },
        { "text without receipt", std::nullopt, QStringLiteral("abc"), "Aucune facture jointe",
            QStringLiteral("3 caractères extraits par OCR") },
        { "receipt without text", QByteArray("x"), std::nullopt, "Facture ou reçu", std::nullopt },
        { "empty text still counts", QByteArray("x"), QString(), "Facture ou reçu",
            QStringLiteral("0 caractères extraits par OCR") },
        { "characters as the reader sees them", QByteArray("x"), QStringLiteral("e\u0301t\u00e9 🇫🇷"), "Facture ou reçu",
            QStringLiteral("5 caractères extraits par OCR") },
    };
    for (const auto& c : cases) {
        WarrantyItem* i = item(QString::fromLatin1(c.name));
        i->setReceiptData(c.receipt);
        i->setReceiptOCRText(c.text);
        Model model(app.services, i->id());
        EXPECT_EQ(model.documentTitle(), c.title) << c.name;
        EXPECT_EQ(model.recognisedTextCount(), c.count) << c.name;
    }
}

TEST_F(ItemDetailModelTest, DossierExportWritesAPdfOrSaysWhy)
{
    QTemporaryDir folder;
    // The slash can't be part of a file name. It becomes a blank, and with those around it the
    // suggested name has three in a row.
    WarrantyItem* i = item(QStringLiteral("Aspirateur / balai"));
    save();
    Model model(app.services, i->id());

    // Cancelled: no file, no error.
    model.exportDossier(nullptr);
    EXPECT_FALSE(model.exportError());
    // No answer was queued, so the panel counts as cancelled. It was still shown once, with its
    // suggested name.
    ASSERT_EQ(app.prompts.panels().size(), 1);
    EXPECT_EQ(app.prompts.panels().first().suggestedName, QStringLiteral("Aspirateur   balai.pdf"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // An existing file is replaced by the dossier; a name typed without extension gets it.
    const QString existing = folder.filePath(QStringLiteral("dossier.pdf"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Content that is clearly no PDF, so that the header read later proves the file was replaced.
    old.write("ancien");
    old.close();
    // Each export takes one queued answer, so the path has to be set again before the next call.
    app.prompts.answerNextFile(existing);
    model.exportDossier(nullptr);
    app.prompts.answerNextFile(folder.filePath(QStringLiteral("sans-extension")));
    model.exportDossier(nullptr);
    EXPECT_FALSE(model.exportError());
    for (const QString& path : { existing, folder.filePath(QStringLiteral("sans-extension.pdf")) }) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << path.toStdString();
        // The signature at the start tells a PDF from the old text and from an empty file.
        EXPECT_TRUE(written.readAll().startsWith("%PDF")) << path.toStdString();
    }

    // A folder that is gone: the error's description, and nothing left behind.
    app.prompts.answerNextFile(folder.filePath(QStringLiteral("parti/dossier.pdf")));
    model.exportDossier(nullptr);
    ASSERT_TRUE(model.exportError());
    // The message names the file without its folder and ends with the reason.
    EXPECT_EQ(model.exportError(),
        QStringLiteral(
            "Le fichier « dossier.pdf » n’a pas pu être enregistré (le fichier ou le dossier n’existe pas)."));
    // The two dossiers written before are still the only files in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ItemDetailModelTest, FollowsItsItemUntilItIsDeleted)
{
    WarrantyItem* i = item(QStringLiteral("Cafetière"));
    save();
    Model model(app.services, i->id());
    int changes = 0;
    int removals = 0;
    QObject::connect(&model, &Model::itemChanged, [&] { ++changes; });
    QObject::connect(&model, &Model::itemRemoved, [&] { ++removals; });
    // Two saves in one turn are one redraw.
    i->setTitle(QStringLiteral("Cafetière italienne"));
    save();
    // A record that belongs to the item, not the item itself; its save falls in the same turn as
    // the change of title.
    warranty(i, WarrantyKind::seller, paris(2025, 1, 1), paris(2027, 1, 1));
    save();
    // The notices are put off to the event loop, which is what lets two saves become one signal.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    context().remove(i);
    save();
    QCoreApplication::processEvents();
    EXPECT_EQ(removals, 1);
    // The model lets go of the deleted item, so its sections come out empty instead of being read
    // from a record that is gone.
    EXPECT_EQ(model.item(), nullptr);
    EXPECT_TRUE(model.sections().isEmpty());
}
} // namespace
