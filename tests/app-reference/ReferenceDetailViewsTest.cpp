// The detail pages: what each shows of its record, and the deletions that leave the page.
#include "reference/ReferenceDetailViews.h"
#include "app-reference/ReferenceFixture.h"
#include "design/DSContainers.h"
#include "design/DSEyebrow.h"
#include "detail/DocumentPreviewView.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/RelatedItemsList.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace
{
// Every plain text the page shows, in order.
QStringList texts(const QWidget* page)
{
    // The search goes through nested children too, and visibility is not asked. A label counts as
    // shown as soon as it exists with a non-empty text, so pages can be read without being opened
    // on screen.
    QStringList list;
    for (const QLabel* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            list.append(label->text());
    return list;
}
QStringList panelTitles(const QWidget* page)
{
    // A section without content is expected to have no box at all, so an empty list here means
    // that the page has no titled section.
    QStringList list;
    for (const DSPanelGroupBox* box : page->findChildren<DSPanelGroupBox*>())
        list.append(box->titleLabel()->text());
    return list;
}
} // namespace

// Adds nothing to the fixture and only gives these tests their own suite name. Each test gets a
// new fixture object, so no record carries over from one to the next.
class ReferenceDetailViewsTest : public ReferenceFixture
{
};

TEST_F(ReferenceDetailViewsTest, VendorContactRowsComeInTheirOrderAndUntrimmed)
{
    using Rows = QList<std::pair<QString, QString>>;
    // Absent values leave no row behind: of four arguments only the phone is set, and one row
    // comes out.
    EXPECT_EQ(VendorDetailView::contactRows(std::nullopt, std::nullopt, QStringLiteral("01"), std::nullopt),
        (Rows { { "Téléphone", "01" } }));
    // A single blank is still a value here: the contact " " keeps its row, and the line break
    // inside the address is kept.
    EXPECT_EQ(VendorDetailView::contactRows(
                  QStringLiteral("1 rue\nParis"), QStringLiteral(" "), QStringLiteral("01"), QStringLiteral("a@b.fr")),
        (Rows { { "Adresse", "1 rue\nParis" }, { "Contact", " " }, { "Téléphone", "01" }, { "E-mail", "a@b.fr" } }));
    // A present but empty text is treated like an absent one, unlike the blank above.
    EXPECT_TRUE(VendorDetailView::contactRows(QString(), std::nullopt, std::nullopt, std::nullopt).isEmpty());

    Vendor* v = vendor(QStringLiteral("Fnac"));
    save();
    VendorDetailView page(services(), v->id());
    // With neither contact details nor notes the page builds no box, not even an empty one.
    EXPECT_TRUE(panelTitles(page.content()).isEmpty());
    EXPECT_TRUE(texts(page.content()).contains("0 appareil(s)"));
    EXPECT_TRUE(texts(page.content()).contains("Aucun appareil associé."));
    // A saved edit shows at once.
    v->setNotes(QStringLiteral("Ligne 1\nLigne 2"));
    // The page was built before this save and is not reopened. Its content is asked for again
    // below, so the test does not depend on the old widgets surviving the refresh.
    save();
    EXPECT_EQ(panelTitles(page.content()), QStringList { "Commentaires" });
}

TEST_F(ReferenceDetailViewsTest, ManufacturerSupportLinksWebAddressesOnly)
{
    // The rows are the titles expected on the page. An empty list also means that the whole
    // support panel must be missing.
    struct Case {
        const char* name;
        std::optional<QString> website;
        std::optional<QString> phone;
        QStringList rows;
    };
    const Case cases[] = {
        { "no scheme", QStringLiteral("bosch.fr"), std::nullopt, { "Site web" } },
        { "a file address", QStringLiteral("file:///etc/passwd"), std::nullopt, {} },
        { "another scheme", QStringLiteral("smb://serveur/partage"), QStringLiteral("+33 1 02"), { "Téléphone" } },
        { "neither", std::nullopt, std::nullopt, {} },
    };
    // Each round adds one more maker named "Bosch" to the same store. The page is opened by id, so
    // the makers of earlier rounds do not interfere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manufacturer* maker = manufacturer(QStringLiteral("Bosch"));
        maker->setWebsiteURL(c.website);
        maker->setSupportPhone(c.phone);
        save();
        ManufacturerDetailView page(services(), maker->id(), &window);
        const QStringList titles = panelTitles(page.content());
        // The panel exists exactly when at least one of its rows does, so a refused address
        // without a phone removes the panel too.
        EXPECT_EQ(titles.contains("Support & SAV"), !c.rows.isEmpty());
        // Both titles are checked in each case, present or not, so that a row too many fails as
        // well as a missing one.
        for (const QString& row : { QStringLiteral("Site web"), QStringLiteral("Téléphone") })
            EXPECT_EQ(texts(page.content()).contains(row), c.rows.contains(row)) << row.toStdString();
        const auto links = page.content()->findChildren<QLabel*>();
        // Labels that are not links lack this property, and an invalid variant sorts them out.
        for (const QLabel* link : links)
            if (link->property("linkAddress").isValid()) {
                const QUrl url = link->property("linkAddress").toUrl();
                // "bosch.fr" has to come out with https in front, and "+33 1 02" as tel:+33102
                // with its blanks removed. An address with the file or smb scheme would fail here.
                EXPECT_TRUE(url.scheme() == "https" || url.toString() == "tel:+33102") << url.toString().toStdString();
            }
    }
}

TEST_F(ReferenceDetailViewsTest, ManufacturerDeleteLeavesThePageEvenWhenTheSaveFails)
{
    Manufacturer* maker = manufacturer(QStringLiteral("Bosch"));
    WarrantyItem* oven = item(QStringLiteral("Four"));
    oven->setManufacturer(maker);
    save();
    // The window must be browsing this maker first, otherwise the cleared selection checked below
    // would prove nothing.
    window.setBrowsed(MainWindowState::Browsed::manufacturer, maker->id());
    ManufacturerDetailView page(services(), maker->id(), &window);
    // The middle part of the summary picks out its label. The size is asserted because the first
    // entry is read right after.
    const QStringList summary = texts(page.content()).filter(QStringLiteral(" équipement(s) · "));
    ASSERT_EQ(summary.size(), 1);
    EXPECT_TRUE(summary[0].startsWith("1 équipement(s) · ") && summary[0].endsWith(" couvert(s)"))
        << summary[0].toStdString();
    // No answer has been queued, so the confirmation counts as a refusal: nothing is deleted and
    // the window stays on the maker.
    page.confirmDelete(); // "Annuler"
    EXPECT_EQ(window.browsed(MainWindowState::Browsed::manufacturer), maker->id());

    // The answer and the failure both have to be set up before the call that uses them, and each
    // serves for one call only.
    app.prompts.answerNext(QStringLiteral("Supprimer le fabricant"));
    failNextSave();
    page.confirmDelete();
    // The failed save leaves the maker in the store, yet the window has already let go of it:
    // leaving the page does not wait for success.
    EXPECT_EQ(context().fetchCount<Manufacturer>(), 1);
    EXPECT_EQ(window.browsed(MainWindowState::Browsed::manufacturer), std::nullopt);

    // The same page object is used again, which shows that a failed deletion does not stop a later
    // one.
    app.prompts.answerNext(QStringLiteral("Supprimer le fabricant"));
    page.confirmDelete();
    EXPECT_EQ(context().fetchCount<Manufacturer>(), 0);
    // Deleting a maker unlinks its items and does not take them along, so the pointer to the oven
    // is still valid here.
    EXPECT_EQ(oven->manufacturer(), nullptr);
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 1);
}

TEST_F(ReferenceDetailViewsTest, CategoryPageCountsAndListsActiveItemsOnly)
{
    EquipmentCategory* kitchen = category(QStringLiteral("Cuisine"), 120);
    const QDateTime end = app.pinnedNow().addYears(1);
    QList<WarrantyItem*> items;
    // The order is picked to tell sorting rules apart: "Four 10" comes first both by insertion and
    // by plain character comparison, and only a comparison of the numbers puts "Four 2" ahead.
    for (const char* title : { "Four 10", "Four 2", "Vendu" }) {
        WarrantyItem* i = item(QString::fromUtf8(title));
        i->setCategoryEntity(kitchen);
        warranty(i, QStringLiteral("X"), end);
        items.append(i);
    }
    // One item of three is sold, so the page has to count two and leave this title out.
    items[2]->setLifecycle(LifecycleStatus::sold);
    save();
    CategoryDetailView page(services(), kitchen->id());
    const QStringList shown = texts(page.content());
    EXPECT_TRUE(shown.contains("2 appareil(s)"));
    // The 120 months given to the category are shown as 120 / 12 = 10 years.
    EXPECT_TRUE(shown.contains("10 ans"));
    EXPECT_FALSE(shown.contains("Vendu"));
    EXPECT_LT(shown.indexOf("Four 2"), shown.indexOf("Four 10"));

    // Without a lifespan the page explains that no estimate is made, again without being reopened.
    kitchen->setExpectedLifespanMonths(std::nullopt);
    save();
    EXPECT_TRUE(texts(page.content()).contains("Sans valeur, aucune estimation n’est faite."));
}

TEST_F(ReferenceDetailViewsTest, WarrantyPageReadsExpiryToTheInstant)
{
    // The two warranties lie on either side of the limit: one ended a second before the pinned
    // time, the other ends exactly on it and still counts as valid. The first also has no item,
    // hence "Appareil inconnu".
    DeviceWarranty* gone = warranty(nullptr, QStringLiteral("Bosch"), app.pinnedNow().addSecs(-1));
    DeviceWarranty* running = warranty(item(QStringLiteral("Four")), QStringLiteral("Bosch"), app.pinnedNow());
    // Notes made of one blank still get their panel. The other warranty has no notes set and gets
    // none.
    running->setNotes(QStringLiteral(" "));
    save();
    DeviceWarrantyDetailView expired(services(), gone->id());
    EXPECT_EQ(expired.windowTitle(), "Garantie");
    EXPECT_TRUE(texts(expired.content()).contains("Appareil inconnu"));
    EXPECT_TRUE(texts(expired.content()).contains("Expirée"));
    EXPECT_FALSE(panelTitles(expired.content()).contains("Commentaires"));
    DeviceWarrantyDetailView valid(services(), running->id());
    EXPECT_TRUE(texts(valid.content()).contains("Valide"));
    EXPECT_TRUE(panelTitles(valid.content()).contains("Commentaires"));
}

TEST_F(ReferenceDetailViewsTest, ContractPageShowsCostAndDocumentAndClearsOnDelete)
{
    SharedWarrantyExtension* pack = contract(QString());
    WarrantyItem* oven = item(QStringLiteral("Four"));
    // Zero is a cost that was entered, not a missing one, so its row must appear.
    pack->setCost(0);
    pack->setDocumentData(QByteArray());
    pack->appendCoveredItem(oven);
    save();
    SharedContractDetailView page(services(), pack->id());
    int cleared = 0;
    // Counts how often the page asks to be left, so that a missing call and a doubled one both
    // show.
    page.onCleared = [&cleared] { ++cleared; };
    EXPECT_EQ(page.windowTitle(), "Contrat de garantie");
    const QStringList shown = texts(page.content());
    EXPECT_TRUE(shown.contains("Organisme à préciser"));
    EXPECT_TRUE(shown.contains("Coût"));
    // Zero bytes are still a document: the row shows, and its button opens the preview sheet.
    auto* show = page.content()->findChild<QPushButton*>(ReferenceIds::sharedExtensionDocument);
    ASSERT_NE(show, nullptr);
    show->click();
    // The search starts at the page itself and not at its content, where the button was found.
    const auto* preview = page.findChild<DocumentPreviewView*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(page.content()->findChild<RelatedItemsList*>()->shownIds(), QList<QUuid> { oven->id() });

    app.prompts.answerNext(QStringLiteral("Supprimer"));
    failNextSave();
    page.confirmDelete();
    // The page is left although the save failed and the contract is still stored, the same rule as
    // for a maker.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(context().fetchCount<SharedWarrantyExtension>(), 1);
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    page.confirmDelete();
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(context().fetchCount<SharedWarrantyExtension>(), 0);
    // The covered item outlives its contract.
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 1);
}

// On a page far taller than its content the rows sit right under the boxes, whatever their number.
TEST_F(ReferenceDetailViewsTest, RelatedItemsFollowTheBoxesOnATallPage)
{
    // One row and three rows must give the same gap, so spare height may not be shared out between
    // the boxes and the list.
    for (const int count : { 1, 3 }) {
        SCOPED_TRACE(count);
        Manufacturer* maker = manufacturer(QStringLiteral("Bosch"));
        // The web site and the notes give the page its boxes; without them there would be nothing
        // to measure from.
        maker->setWebsiteURL(QStringLiteral("bosch.fr"));
        maker->setNotes(QStringLiteral("Appeler le SAV avant tout retour."));
        for (int i = 0; i < count; ++i)
            item(QStringLiteral("Four %1").arg(i))->setManufacturer(maker);
        save();
        ManufacturerDetailView page(services(), maker->id(), &window);
        page.resize(560, 1400);
        page.show();
        // Sizes and positions are settled by pending layout events, so these must run before
        // anything is measured.
        QCoreApplication::processEvents();
        auto* related = page.content()->findChild<RelatedItemsList*>();
        ASSERT_NE(related, nullptr);
        ASSERT_NE(related->list(), nullptr);
        int boxesBottom = 0;
        // The boxes may have different parents, so each lower edge is mapped to the content's
        // coordinates before the lowest one is taken.
        for (const DSPanelGroupBox* box : page.content()->findChildren<DSPanelGroupBox*>())
            boxesBottom = std::max(boxesBottom, box->mapTo(page.content(), QPoint(0, box->height())).y());
        // Guards against a page without boxes, where the distance below would be measured from the
        // top.
        ASSERT_GT(boxesBottom, 0);
        const int listTop = related->list()->mapTo(page.content(), QPoint()).y();
        EXPECT_GE(listTop, boxesBottom);
        // Two pixels of slack are allowed on the inset of 24: boxes ending at 300 accept a list
        // starting anywhere from 300 to 326.
        EXPECT_LE(listTop - boxesBottom, 24 + 2) << "the page's inset, no more";
    }
}

TEST_F(ReferenceDetailViewsTest, RelatedItemsAreRuledBetweenRowsAndNotUnderTheLast)
{
    Vendor* fnac = vendor(QStringLiteral("Fnac"));
    const QDateTime end = app.pinnedNow().addYears(1);
    for (const char* title : { "Four", "Hotte", "Plaque" }) {
        WarrantyItem* i = item(QString::fromUtf8(title));
        i->setVendorEntity(fnac);
        warranty(i, QStringLiteral("X"), end);
    }
    save();
    VendorDetailView page(services(), fnac->id());
    page.resize(700, 900);
    page.show();
    QCoreApplication::processEvents();
    auto* related = page.content()->findChild<RelatedItemsList*>();
    ASSERT_NE(related, nullptr);
    auto* list = related->findChild<QListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 3);
    // The rules are painted and not widgets, so they can only be found in a picture of the list.
    const QImage shot = list->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        // Samples one column near the left edge. The bottom of a QRect is its last pixel row
        // inside the cell, so a rule there differs in colour from the pixel three rows higher.
        const int x = cell.left() + 6;
        const bool ruled = shot.pixel(x, cell.bottom()) != shot.pixel(x, cell.bottom() - 3);
        // Rows 0 and 1 must be ruled and row 2 must not.
        EXPECT_EQ(ruled, row < 2) << "row " << row;
    }
}
