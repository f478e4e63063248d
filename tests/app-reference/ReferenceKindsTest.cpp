// What single tables add to the frame: the default buyer, the new-warranty picker, cells per kind.
#include "app-reference/ReferenceFixture.h"
#include "defaults/UserDefaults.h"
#include "reference/BuyerDefault.h"
#include "reference/NewWarrantyItemPicker.h"
#include "reference/ReferenceCells.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceTableFrame.h"
#include "reference/ReferenceTableModel.h"
#include "reference/ReferenceTableSpecs.h"
#include "reference/ReferenceTableView.h"
#include "reference/ReferenceTables.h"
#include "text/TextKit.h"

#include <QAccessible>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace
{
using Kind = ScreenFactories::ReferenceKind;
// The tests read the stored value by this key and not through BuyerDefault, so they also notice if
// the setting is kept under another key.
const QString key = QStringLiteral("defaultBuyerID");
} // namespace

// Builds the table of any kind the way the application does, through makeReferenceTable, since
// what is tested here is what one kind adds to the common frame.
class ReferenceKindsTest : public ReferenceFixture
{
protected:
    // The view is kept in views until the test ends, so callers must not delete the pointer. It
    // stays valid when further tables are made: a growing vector moves the owning pointers, not
    // the views.
    ReferenceTableView* table(Kind kind)
    {
        views.emplace_back(makeReferenceTable(services(), kind, &window));
        return views.back().get();
    }
    std::vector<std::unique_ptr<ReferenceTableView>> views;
};

TEST_F(ReferenceKindsTest, TheDefaultBuyerMovesAndClearsWithItsDeletion)
{
    const QUuid a = buyer(QStringLiteral("Ana"), QStringLiteral("Aubry"))->id();
    const QUuid b = buyer(QStringLiteral("Bo"), QStringLiteral("Blanc"))->id();
    save();
    UserDefaults& defaults = *services().defaults;
    ReferenceTableView* view = table(Kind::buyer);
    ReferenceTableFrame& frame = view->frame();
    auto* toggle = view->findChild<QToolButton*>(ReferenceIds::buyerDefault);
    ASSERT_NE(toggle, nullptr);
    // With no buyer selected the button is off, and its tooltip explains what to select.
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_EQ(toggle->toolTip(), "Sélectionnez un acheteur pour le proposer d’office dans chaque nouvel appareil");

    // The default is Ana while Bo is selected, so the button is usable but not checked: it shows
    // whether the selected buyer is the default, not whether one exists.
    BuyerDefault::set(defaults, a, true);
    frame.setSelection({ b });
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggle->toolTip(), "Proposer cet acheteur d’office pour chaque nouvel appareil");
    // The setting holds one id, so checking the button for Bo replaces Ana. The second click
    // removes the value altogether and does not return to Ana.
    toggle->click();
    EXPECT_EQ(defaults.stringValue(key), TextKit::uuidText(b));
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_EQ(defaults.stringValue(key), QString());

    // The context menu offers the toggle for one buyer only, on when that buyer is the default.
    BuyerDefault::set(defaults, a, true);
    frame.setSelection({ a, b });
    // Ana belongs to a selection of two, so the menu targets both buyers and only deletion is
    // left.
    EXPECT_EQ(frame.menuEntries(frame.menuTargets(a)).size(), 1);
    // Targets are passed directly here, past the selection of two. For one buyer the toggle stands
    // between the edit and delete entries.
    const auto entries = frame.menuEntries({ a });
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].text, "Par défaut");
    EXPECT_TRUE(entries[1].checked);

    // Deleting others leaves the key; a failed delete of the default puts it back.
    frame.setSelection({ b });
    failNextSave();
    frame.deleteSelected();
    EXPECT_EQ(defaults.stringValue(key), TextKit::uuidText(a));
    // Selected again because a deletion empties the selection even when it fails; without this the
    // next deleteSelected would have nothing to delete.
    frame.setSelection({ a });
    failNextSave();
    frame.deleteSelected();
    EXPECT_EQ(context().fetchCount<Buyer>(), 2);
    EXPECT_EQ(defaults.stringValue(key), TextKit::uuidText(a));
    frame.setSelection({ a });
    // The same deletion with a working save: only now does the default go, together with the buyer
    // it named.
    frame.deleteSelected();
    EXPECT_EQ(context().fetchCount<Buyer>(), 1);
    EXPECT_EQ(defaults.stringValue(key), QString());
}

TEST_F(ReferenceKindsTest, BuyersSortByLastNameWithTheEmptyOneFirst)
{
    buyer(QStringLiteral("Zoé"), QStringLiteral("Martin"));
    buyer(QStringLiteral("Yann"), QString());
    buyer(QStringLiteral("Albert"), QStringLiteral("Dupont"));
    save();
    ReferenceTableModel& model = table(Kind::buyer)->frame().model();
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row, 0)).toString());
    // The cell shows the first name first but the rows sort by last name. By displayed text
    // "Albert Dupont" would come before "Yann", whose empty last name puts him on top.
    EXPECT_EQ(names, (QStringList { "Yann", "Albert Dupont", "Zoé Martin" }));
    // The search spans the blank between the names.
    model.setSearch(QStringLiteral("ert du"));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(ReferenceKindsTest, NewWarrantiesTakeTheirValuesFromTheItem)
{
    WarrantyItem* made = item(QStringLiteral("Four"));
    // The manufacturer has an empty name and the item also has a brand, which shows which of the
    // two wins.
    made->setManufacturer(manufacturer(QString()));
    made->setBrand(QStringLiteral("Marque libre"));
    WarrantyItem* branded = item(QStringLiteral("Lave-linge"));
    branded->setBrand(QStringLiteral("Miele"));
    // An item that already has a warranty is still offered, and the new one is added after the
    // old.
    warranty(branded, QStringLiteral("Ancienne"), app.pinnedNow());
    save();
    NewWarrantyItemPicker picker(services());
    ASSERT_EQ(picker.list()->count(), 2);
    EXPECT_EQ(picker.list()->item(0)->text(), "Four");

    picker.choose(made->id());
    picker.choose(branded->id());
    ASSERT_EQ(made->warranties().size(), 1);
    const DeviceWarranty* first = made->warranties().first();
    EXPECT_EQ(first->providerName(), ""); // the manufacturer's name, even empty
    EXPECT_EQ(first->kind(), WarrantyKind::manufacturer);
    EXPECT_EQ(first->startDate(), made->purchaseDate());
    EXPECT_EQ(first->endDate(), made->initialExpirationDate(services().calendar));
    ASSERT_EQ(branded->warranties().size(), 2);
    // No manufacturer is set on this item, so the provider comes from its brand.
    EXPECT_EQ(branded->warranties().last()->providerName(), "Miele");
}

TEST_F(ReferenceKindsTest, ThePickerChoosesWithTheKeyboardAndNamesRowsByTitle)
{
    WarrantyItem* oven = item(QStringLiteral("Four"));
    WarrantyItem* tv = item(QStringLiteral("Téléviseur"));
    save();
    NewWarrantyItemPicker picker(services());
    QListWidget* rows = picker.list();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 2);
    // A screen reader must hear the item's title. The row's identifier sits in a data role of its
    // own and must not leak into the description.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list->child(i)->text(QAccessible::Name), rows->item(i)->text());
        EXPECT_FALSE(list->child(i)->text(QAccessible::Description).contains(QLatin1String("vestaloom")));
    }
    EXPECT_EQ(rows->item(0)->data(ReferenceIds::rowIdentifierRole),
        ReferenceIds::warrantyItem + TextKit::uuidText(oven->id()));

    rows->setCurrentRow(0);
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(oven->warranties().size(), 1);
    rows->setCurrentRow(1);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(tv->warranties().size(), 1);
    // Row 1 is still current after the space key, so Enter adds a second warranty to the same
    // item.
    QTest::keyClick(rows, Qt::Key_Enter);
    EXPECT_EQ(tv->warranties().size(), 2);
}

TEST_F(ReferenceKindsTest, AFailedNewWarrantyLeavesThePickerOpen)
{
    WarrantyItem* oven = item(QStringLiteral("Four"));
    save();
    ReferenceTableView* view = table(Kind::deviceWarranty);
    view->frame().add();
    auto* picker = view->findChild<NewWarrantyItemPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The failed save must leave no trace in the store or in the item's own list of warranties,
    // and the picker stays open so that the choice can be made again, as happens below.
    failNextSave();
    picker->choose(oven->id());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(context().fetchCount<DeviceWarranty>(), 0);
    EXPECT_TRUE(oven->warranties().isEmpty());

    // A hidden row still gets selected and edited; the detail column stays empty then.
    view->frame().model().setSearch(QStringLiteral("zzz"));
    picker->choose(oven->id());
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(context().fetchCount<DeviceWarranty>(), 1);
    const QUuid created = context().fetch<DeviceWarranty>().first()->id();
    EXPECT_EQ(view->frame().selection(), QSet<QUuid> { created });
    EXPECT_EQ(window.browsed(MainWindowState::Browsed::warranty), std::nullopt);
    // The view may have several dialogs as children, so the editor is recognised by being visible
    // and by its title.
    const auto sheets = view->findChildren<QDialog*>();
    EXPECT_TRUE(std::any_of(sheets.begin(), sheets.end(),
        [](QDialog* d) { return d->isVisible() && d->windowTitle() == "Modifier la garantie"; }));
}

TEST_F(ReferenceKindsTest, CellsOfEachKind)
{
    // Vendor contact: the first present of contact, e-mail and phone.
    Vendor* v = vendor(QStringLiteral("Fnac"));
    EXPECT_EQ(vendorContactText(*v), "");
    // The fields are filled from the lowest priority to the highest, so each step shows the new
    // value taking over from the one before.
    v->setPhone(QStringLiteral("01"));
    EXPECT_EQ(vendorContactText(*v), "01");
    v->setEmail(QStringLiteral("a@b.fr"));
    EXPECT_EQ(vendorContactText(*v), "a@b.fr");
    v->setContactName(QStringLiteral("Léa"));
    EXPECT_EQ(vendorContactText(*v), "Léa");

    // Categories count active items and truncate the lifetime; warranties without item.
    EquipmentCategory* kitchen = category(QStringLiteral("Cuisine"), 18);
    for (LifecycleStatus status : { LifecycleStatus::active, LifecycleStatus::active, LifecycleStatus::sold }) {
        WarrantyItem* i = item(QStringLiteral("x"));
        i->setLifecycle(status);
        i->setCategoryEntity(kitchen);
    }
    warranty(nullptr, QStringLiteral("Bosch"), app.pinnedNow().addSecs(-1));
    save();
    const ReferenceTableSpec categories = categoryTableSpec();
    EXPECT_EQ(categories.columns[1].cell(*kitchen, Qt::DisplayRole, services()).toString(), "2");
    EXPECT_EQ(categories.columns[2].cell(*kitchen, Qt::DisplayRole, services()).toString(), "1 an(s)");
    ReferenceTableModel& warranties = table(Kind::deviceWarranty)->frame().model();
    EXPECT_EQ(warranties.data(warranties.index(0, 0)).toString(), "Appareil inconnu");
    // The placeholder title does not keep the row from being found by its provider.
    warranties.setSearch(QStringLiteral("BOSCH"));
    EXPECT_EQ(warranties.rowCount(), 1);
    warranties.setSearch(QStringLiteral("Garantie"));
    EXPECT_EQ(warranties.rowCount(), 0);

    // Contracts: the provider placeholder.
    SharedWarrantyExtension* c = contract(QStringLiteral("Pack"));
    EXPECT_EQ(
        sharedContractTableSpec().columns[1].cell(*c, Qt::DisplayRole, services()).toString(), "Organisme à préciser");
}

TEST_F(ReferenceKindsTest, EndDatesTurnExpiredTheSecondBeforeNow)
{
    const QDateTime now = app.pinnedNow();
    // The limit itself still counts as valid. One second earlier is expired although the displayed
    // day is the same, so the comparison uses the full time and not the date.
    EXPECT_FALSE(ReferenceCells::endDate(now, now, services()).expired);
    EXPECT_EQ(ReferenceCells::endDate(now, now, services()).text, "15 mars 2026");
    const auto before = ReferenceCells::endDate(now.addSecs(-1), now, services());
    EXPECT_TRUE(before.expired);
    EXPECT_EQ(before.text, "15 mars 2026 · Expirée");
}
