/*
 * Exercises the main window's model and its state over an in-memory store: the selection guard,
 * item deletion, menu commands, deep links, saved searches, search hits, published actions, stored
 * navigation and change signatures. Tests that need records create and save them first, because
 * the first call to window() builds the model over whatever the store then holds. They drive the
 * state through its setters or through the model's methods, then read the outcome back from that
 * state or from titles(). Many steps first move the state elsewhere, so that the value checked
 * cannot be a leftover.
 */
#include "ModelsFixture.h"

#include "analytics/GlobalSearchKind.h"
#include "defaults/UserDefaults.h"
#include "model/Brand.h"
#include "model/SavedItemFilter.h"
#include "models/MenuCommandModel.h"
#include "persistence/SqliteDatabase.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using K = SidebarDestination::Kind;
using F = MainWindowState::Flag;

TEST(MainWindowState, SettersSignalOnlyOnRealChanges)
{
    MainWindowState state;
    QSignalSpy destination(&state, &MainWindowState::destinationChanged);
    QSignalSpy search(&state, &MainWindowState::searchTextChanged);
    QSignalSpy flags(&state, &MainWindowState::flagChanged);
    state.setDestination(K::all); // the initial value
    // QString() compares equal to an empty string in Qt, so passing a null text over an empty one
    // must count as no change.
    state.setSearchText(QString());
    state.setFlag(F::showingImporter, false);
    // Counts cannot be negative, so a zero sum proves that none of the three signals was emitted.
    EXPECT_EQ(destination.count() + search.count() + flags.count(), 0);
    state.setDestination(K::livret);
    state.setSearchText("a");
    // The trailing blank makes this a different text, hence two search signals, even though saved
    // searches treat "fo " and "fo" as the same search further down.
    state.setSearchText("a ");
    state.setFlag(F::showingImporter, true);
    EXPECT_EQ(destination.count(), 1);
    EXPECT_EQ(search.count(), 2);
    EXPECT_EQ(flags.count(), 1);
}

TEST_F(ModelsFixture, SelectionGuardAsksOnceAndPutsTheSelectionBackSilently)
{
    auto* a = valid("A");
    auto* b = valid("B");
    save();
    auto& s = window().state();
    s.setSelectedItem(a->id());
    s.setFlag(F::showingItemEditor, true);
    // Both flags matter: an open editor without unsaved input is simply closed by a new selection,
    // as the next test shows.
    s.setFlag(F::editeurModifie, true);
    QSignalSpy selection(&s, &MainWindowState::selectedItemChanged);
    QSignalSpy asks(&s, &MainWindowState::selectionEnAttenteChanged);
    // The new id is parked in selectionEnAttente while selectedItem still answers A; the window
    // then settles it with continueEditing() or abandonEditing().
    s.setSelectedItem(b->id());
    EXPECT_EQ(s.selectedItem(), a->id());
    EXPECT_EQ(s.selectionEnAttente(), b->id());
    EXPECT_EQ(asks.count(), 1);
    // The flag that marks the putting back is already down when the setter returns, so later
    // selections are not mistaken for it.
    EXPECT_FALSE(s.retablitLaSelection());
    EXPECT_TRUE(s.showingItemEditor());

    window().continueEditing(); // "Continuer la saisie"
    EXPECT_EQ(s.selectedItem(), a->id());
    EXPECT_TRUE(s.showingItemEditor());
    EXPECT_FALSE(s.selectionEnAttente().has_value());

    // continueEditing() emptied the pending selection, so the same click on B has to be held again
    // before it can be abandoned to.
    s.setSelectedItem(b->id());
    // Abandoning moves to the pending item and closes the editor in one go, where continuing drops
    // the pending id and keeps both editor and selection.
    window().abandonEditing(); // "Abandonner"
    EXPECT_EQ(s.selectedItem(), b->id());
    EXPECT_FALSE(s.showingItemEditor());
    EXPECT_FALSE(s.selectionEnAttente().has_value());
    Q_UNUSED(selection);
}

TEST_F(ModelsFixture, ClearingTheSelectionNeverAsksNorClosesTheEditor)
{
    auto* a = valid("A");
    save();
    auto& s = window().state();
    s.setSelectedItem(a->id());
    s.setFlag(F::showingItemEditor, true);
    s.setFlag(F::editeurModifie, true);
    // An empty selection passes the guard even with unsaved input; only a move to an actual item
    // is held back.
    s.setSelectedItem(std::nullopt);
    EXPECT_FALSE(s.selectionEnAttente().has_value());
    EXPECT_TRUE(s.showingItemEditor());
    // Editor opened with nothing selected: the click is taken back to no selection.
    s.setSelectedItem(a->id());
    EXPECT_FALSE(s.selectedItem().has_value());
    EXPECT_EQ(s.selectionEnAttente(), a->id());
    // Without unsaved input a click closes the editor.
    window().continueEditing();
    // Dropping only the modified flag, with the editor still open, isolates the condition that
    // makes the guard ask.
    s.setFlag(F::editeurModifie, false);
    s.setSelectedItem(a->id());
    EXPECT_FALSE(s.showingItemEditor());
    EXPECT_EQ(s.selectedItem(), a->id());
}

TEST_F(ModelsFixture, DeletingTheSelectedItemClearsTheSelectionFirst)
{
    auto* a = valid("A");
    auto* b = valid("B");
    save();
    // The id is copied while the item exists, so nothing has to go through the pointer once the
    // deletion is confirmed.
    const QUuid aId = a->id();
    auto& s = window().state();
    s.setSelectedItem(b->id());
    // The item to delete is tracked apart from the selection: A goes while B is selected, and B
    // stays selected.
    s.setPendingItemDeletion(aId);
    window().confirmItemDeletion();
    EXPECT_EQ(s.selectedItem(), b->id());
    EXPECT_EQ(titles(), QStringList { "B" });
    // Now the pending and the selected item are the same, so confirming must empty the selection
    // as well as the pending id.
    s.setPendingItemDeletion(b->id());
    window().confirmItemDeletion();
    EXPECT_FALSE(s.selectedItem().has_value());
    EXPECT_FALSE(s.pendingItemDeletion().has_value());
    EXPECT_TRUE(titles().isEmpty());
}

// A trigger aborts each DELETE on the item table with an English message, which makes the save
// fail; the reporter must receive the French sentence, not the trigger's text.
TEST_F(ModelsFixture, AFailedDeletionIsReportedInFrenchWithoutSqlitesWords)
{
    auto* a = valid("A");
    save();
    QStringList reported;
    window().setFailureReporter([&](const QString& description) { reported.append(description); });
    // The store refuses the deletion with SQLite's own words.
    container()->openConnection()->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"WarrantyItem\" BEGIN "
                                                       "SELECT RAISE(ABORT, 'database is locked'); END"));
    window().state().setPendingItemDeletion(a->id());
    window().confirmItemDeletion();

    // Stops the test here if nothing was reported, since first() on an empty list is invalid.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(),
        QString::fromUtf8(
            "La base de données Vestaloom a rencontré une erreur : vos modifications n’ont pas été enregistrées."));
    // The refused deletion must leave the item listed, so the window still matches what the store
    // holds.
    EXPECT_EQ(titles(), QStringList { "A" });
}

TEST_F(ModelsFixture, NewItemCommandKeepsItemListsAndLeavesOthersForAll)
{
    auto& s = window().state();
    struct Case {
        std::optional<SidebarDestination> before;
        SidebarDestination after;
    };
    // No category with this id exists in the store: the command keeps the destination as it is.
    const QUuid cat = QUuid::createUuid();
    for (const Case& c : { Case { SidebarDestination(K::dashboard), K::all }, Case { std::nullopt, K::all },
             Case { SidebarDestination::category(cat), SidebarDestination::category(cat) },
             Case { SidebarDestination(K::expired), K::expired } }) {
        // Closed again for each case, otherwise the editor opened by the previous one would
        // satisfy the check by itself.
        s.setFlag(F::showingItemEditor, false);
        s.setDestination(c.before);
        window().handleMenuCommand(MenuCommandNames::newItem);
        EXPECT_EQ(s.destination(), c.after);
        EXPECT_TRUE(s.showingItemEditor());
    }
    // Unlike a new item, a new vendor leaves the current list for its own table before its editor
    // opens.
    window().handleMenuCommand(MenuCommandNames::newVendor);
    EXPECT_EQ(s.destination(), SidebarDestination(K::vendors));
    EXPECT_TRUE(s.flag(F::showingVendorEditor));
    window().handleMenuCommand(MenuCommandNames::showLivret);
    EXPECT_EQ(s.destination(), SidebarDestination(K::livret));
    window().handleMenuCommand(MenuCommandNames::refreshNotifications);
    EXPECT_EQ(s.alertMessage(), QString::fromUtf8("Les notifications sont désactivées dans les réglages."));
}

TEST_F(ModelsFixture, DeepLinks)
{
    auto* a = valid("A");
    auto* b = valid("B");
    auto* sold = valid("Vendu");
    sold->setLifecycle(LifecycleStatus::sold);
    save();
    auto& s = window().state();
    const auto link = [](const QUuid& id) { return "vestaloom://item/" + id.toString(QUuid::WithoutBraces).toUpper(); };

    // B is selected beforehand so that finding A afterwards can only come from the link.
    s.setSelectedItem(b->id());
    window().handleDeepLink(link(a->id()));
    EXPECT_EQ(s.destination(), SidebarDestination(K::all));
    EXPECT_EQ(s.selectedItem(), a->id());

    // A well-formed id that matches no item still navigates: it falls back to the expiring list
    // and clears the selection.
    window().handleDeepLink(link(QUuid::createUuid()));
    EXPECT_EQ(s.destination(), SidebarDestination(K::expiring));
    EXPECT_FALSE(s.selectedItem().has_value());

    // Leaves the expiring list reached just above, otherwise the next link would have nothing to
    // change.
    s.setDestination(K::dashboard);
    window().handleDeepLink("vestaloom://expiring");
    EXPECT_EQ(s.destination(), SidebarDestination(K::expiring));

    // An item out of the park is shown where it is listed.
    window().handleDeepLink(link(sold->id()));
    EXPECT_EQ(s.destination(), SidebarDestination(K::retired));
    EXPECT_EQ(s.selectedItem(), sold->id());
    // The destination alone is not enough: the row must be in the list too, or the selected item
    // would not be visible there.
    EXPECT_NE(window().itemList().rowOf(sold->id()), -1);

    // Rejected links change nothing: a foreign scheme, an unknown target, a scheme in capitals and
    // an id that does not parse. Compare the unknown but valid id above, which does navigate.
    for (const QString& bad : { QStringLiteral("https://item/x"), QStringLiteral("vestaloom://other"),
             QStringLiteral("VESTALOOM://expiring"), QStringLiteral("vestaloom://item/not-a-uuid") }) {
        window().handleDeepLink(bad);
        EXPECT_EQ(s.selectedItem(), sold->id()) << bad.toStdString();
        EXPECT_EQ(s.destination(), SidebarDestination(K::retired));
    }
}

TEST_F(ModelsFixture, SavedSearchSaveApplyReconcileDelete)
{
    auto* kitchen = category("Cuisine");
    auto* four = valid("Four");
    four->setCategoryEntity(kitchen);
    auto* frigo = valid("Frigo");
    frigo->setCategoryEntity(kitchen);
    save();
    auto& s = window().state();
    s.setDestination(SidebarDestination::category(kitchen->id()));
    // The trailing blank is stored as typed, while the blanks around the name below are trimmed.
    s.setSearchText("fo ");
    s.setSort(ItemSort::purchase);
    s.setSavedSearchName("  Fours  ");
    window().saveCurrentSearch();
    SavedItemFilter* saved = window().activeSavedFilter();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name(), "Fours");
    EXPECT_EQ(saved->searchText(), "fo ");
    EXPECT_EQ(saved->categoryID(), kitchen->id());
    // A category scope is stored as a category id with no status; the expiring list below is
    // stored the other way round.
    EXPECT_FALSE(saved->status().has_value());
    EXPECT_EQ(saved->sort(), SavedItemFilterSort::purchaseDateDescending);
    // A successful save empties the name for the next prompt; a refused blank name, further down,
    // is left in place.
    EXPECT_TRUE(s.savedSearchName().isEmpty());

    // A trailing space keeps it; another text or scope ends it.
    s.setSearchText("fo");
    EXPECT_EQ(window().activeSavedFilter(), saved);
    s.setSearchText("fou");
    EXPECT_EQ(window().activeSavedFilter(), nullptr);

    // The text is "fou" at this point, so getting "fo " back shows that applying restores the
    // stored text exactly.
    window().applySavedFilter(saved->id());
    EXPECT_EQ(s.searchText(), "fo ");
    EXPECT_EQ(s.destination(), SidebarDestination::category(kitchen->id()));
    EXPECT_EQ(window().activeSavedFilter(), saved);
    s.setSort(ItemSort::value); // ordering by hand keeps it
    EXPECT_EQ(window().activeSavedFilter(), saved);
    s.setDestination(K::dashboard);
    EXPECT_EQ(window().activeSavedFilter(), nullptr);

    // Saving on "expiring" stores its status; applying it later goes there.
    s.setDestination(K::expiring);
    s.setSearchText("");
    s.setSavedSearchName("Bientôt");
    window().saveCurrentSearch();
    SavedItemFilter* soon = window().activeSavedFilter();
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->status(), WarrantyStatus::expiringSoon);
    EXPECT_FALSE(soon->categoryID().has_value());
    // Moves away first, so that the return to the expiring list comes from the stored status.
    s.setDestination(K::all);
    window().applySavedFilter(soon->id());
    EXPECT_EQ(s.destination(), SidebarDestination(K::expiring));

    // A blank name is dropped and kept for the next prompt.
    s.setSavedSearchName("   ");
    window().saveCurrentSearch();
    // Still the two searches "Fours" and "Bientôt": the blank name added none.
    EXPECT_EQ(window().savedFilters().size(), 2);
    EXPECT_EQ(s.savedSearchName(), "   ");

    // Deleting another leaves the active one; deleting the active one ends it, text kept.
    window().deleteSavedFilter(saved);
    EXPECT_EQ(window().activeSavedFilter(), soon);
    s.setSearchText(" ");
    window().applySavedFilter(soon->id());
    // Deletion here takes two steps, a pending id and then its confirmation, unlike the direct
    // deleteSavedFilter() call above.
    s.setSavedFilterPendingDeletion(soon->id());
    window().confirmSavedFilterDeletion();
    EXPECT_EQ(window().activeSavedFilter(), nullptr);
    EXPECT_TRUE(window().savedFilters().isEmpty());
    EXPECT_FALSE(s.savedFilterPendingDeletion().has_value());
}

// Applied from any other list or screen, a saved search brings its own text and scope and stays
// active: the menu offers to delete it and a trailing blank keeps its result.
TEST_F(ModelsFixture, ASavedSearchAppliedFromElsewhereStaysActive)
{
    auto* kitchen = category("Cuisine");
    auto* four = valid("Four");
    four->setCategoryEntity(kitchen);
    // "Fouet" also contains "fo" but has no category, so a list holding only "Four" proves that
    // the scope is applied along with the text.
    valid("Fouet");
    auto* fours = context()->create<SavedItemFilter>();
    fours->setId(QUuid::createUuid());
    fours->setName("Fours");
    fours->setSearchText("fo");
    fours->setCategoryID(kitchen->id());
    fours->setSort(SavedItemFilterSort::expirationAscending);
    save();
    auto& s = window().state();
    const struct {
        const char* name;
        SidebarDestination from;
        QString text;
    } cases[] = {
        { "another list with another search", SidebarDestination(K::expiring), "zz" },
        { "all items without search", SidebarDestination(K::all), "" },
        { "a dashboard", SidebarDestination(K::dashboard), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the search left active by the previous case, so each case starts with none applied.
        window().applySavedFilter(std::nullopt);
        s.setDestination(c.from);
        s.setSearchText(c.text);
        window().applySavedFilter(fours->id());
        EXPECT_EQ(window().activeSavedFilter(), fours);
        EXPECT_EQ(s.destination(), SidebarDestination::category(kitchen->id()));
        EXPECT_EQ(s.searchText(), "fo");
        // An empty std::function stands for an action that is not on offer; this one is filled
        // while a saved search is active.
        EXPECT_TRUE(static_cast<bool>(window().itemListActions().deleteActiveSavedFilter));
        EXPECT_EQ(titles(), QStringList { "Four" });
        s.setSearchText("fo ");
        EXPECT_EQ(window().activeSavedFilter(), fours);
        EXPECT_EQ(titles(), QStringList { "Four" });
    }
}

TEST_F(ModelsFixture, ActiveSavedSearchListsItsOwnResult)
{
    auto* a = valid("Alpha");
    a->setPurchasePrice(10);
    auto* b = valid("Beta");
    b->setPurchasePrice(20);
    valid("Gamma");
    auto* byTitle = context()->create<SavedItemFilter>();
    byTitle->setId(QUuid::createUuid());
    byTitle->setName("Par titre");
    byTitle->setSearchText("a");
    byTitle->setSort(SavedItemFilterSort::titleAscending);
    save();
    auto& s = window().state();
    // The window's own order differs from the saved search's, so the list shows which of the two
    // is in force.
    s.setSort(ItemSort::value);
    window().applySavedFilter(byTitle->id());
    // Applying borrows the saved order for the list without overwriting the sort chosen in the
    // window.
    EXPECT_EQ(s.sort(), ItemSort::value);
    EXPECT_EQ(titles(), (QStringList { "Alpha", "Beta", "Gamma" }));
    // Removed straight from the store, not through the window, which has to notice the loss on
    // save and fall back to its own sort.
    context()->remove(byTitle);
    save();
    EXPECT_EQ(window().activeSavedFilter(), nullptr);
    // By value, highest first: Beta at 20, Alpha at 10, then Gamma, which was given no price.
    EXPECT_EQ(titles(), (QStringList { "Beta", "Alpha", "Gamma" }));
}

TEST_F(ModelsFixture, SearchHitsOpenTheirTable)
{
    auto* brand = context()->create<Brand>();
    brand->setId(QUuid::createUuid());
    brand->setName("Miele");
    auto* a = valid("A");
    save();
    auto& s = window().state();
    window().openSearchHit(GlobalSearchKind::brand, brand->id());
    EXPECT_EQ(s.destination(), SidebarDestination(K::brands));
    EXPECT_EQ(s.browsed(MainWindowState::Browsed::brand), brand->id());
    // An id that matches no vendor leaves the window where it is, without switching to the
    // vendors' table.
    window().openSearchHit(GlobalSearchKind::vendor, QUuid::createUuid());
    EXPECT_EQ(s.destination(), SidebarDestination(K::brands));
    // An item hit selects the item but keeps the current destination, whereas a deep link also
    // switches to a list.
    window().openSearchHit(GlobalSearchKind::item, a->id());
    EXPECT_EQ(s.selectedItem(), a->id());
    EXPECT_EQ(s.destination(), SidebarDestination(K::brands));
    // For an item that does not exist, the old selection is cleared so that A is not shown as the
    // hit.
    window().openSearchHit(GlobalSearchKind::item, QUuid::createUuid());
    EXPECT_FALSE(s.selectedItem().has_value());
}

TEST_F(ModelsFixture, PublishedListActionsFollowTheWindow)
{
    auto* a = valid("A");
    save();
    auto& s = window().state();
    // No destination at all still publishes list actions, unlike the screens at the end of this
    // test.
    s.setDestination(std::nullopt);
    auto actions = window().publishedItemListActions();
    ASSERT_TRUE(actions.has_value());
    EXPECT_FALSE(actions->deleteSelectedItem);
    EXPECT_FALSE(actions->deleteActiveSavedFilter);
    s.setSelectedItem(a->id());
    // The actions are asked for again after the selection changes; the copy taken earlier has no
    // deletion to run.
    actions = window().publishedItemListActions();
    ASSERT_TRUE(actions->deleteSelectedItem);
    // Running the action only records the item as pending; confirmItemDeletion() is what removes
    // it.
    actions->deleteSelectedItem();
    EXPECT_EQ(s.pendingItemDeletion(), a->id());
    // With the editor open the deletion is withdrawn, although A is still selected.
    s.setFlag(F::showingItemEditor, true);
    EXPECT_FALSE(window().publishedItemListActions()->deleteSelectedItem);
    for (K k : { K::dashboard, K::search, K::manufacturers, K::livret }) {
        s.setDestination(k);
        EXPECT_FALSE(window().publishedItemListActions().has_value());
    }
}

TEST_F(ModelsFixture, NavigationStateOutlivesTheWindow)
{
    // The defaults live in a temporary file and are declared before the three models that point to
    // them, so they outlive them.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("defaults.ini"));
    {
        MainWindowModel first(context(), calendar, &defaults, QStringLiteral("main-1/"));
        first.state().setDestination(K::livret);
        first.toggleSidebar();
    }
    MainWindowModel second(context(), calendar, &defaults, QStringLiteral("main-1/"));
    // The second model shares the "main-1/" prefix, under which the first stored its destination
    // and sidebar state; it is told explicitly to read them back.
    second.restoreNavigationState();
    EXPECT_EQ(second.state().destination(), SidebarDestination(K::livret));
    EXPECT_FALSE(second.state().sidebarVisible());
    // A stored name that matches no destination falls back to all items.
    defaults.set(QStringLiteral("main-1/vestaloom.destination"), QStringLiteral("nowhere"));
    MainWindowModel third(context(), calendar, &defaults, QStringLiteral("main-1/"));
    third.restoreNavigationState();
    EXPECT_EQ(third.state().destination(), SidebarDestination(K::all));
}

TEST_F(ModelsFixture, SignaturesFollowWhatTheirPassesShow)
{
    auto* a = valid("Lave-linge");
    a->setAlertLeadDays({ 30, 7, 0 });
    save();
    // Signatures carry the id in upper case without braces, the same form as the deep links.
    const QString id = a->id().toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(window().spotlightSignature(), id + "-Lave-linge-Valide");
    const QString schedule = MainWindowModel::scheduleSignature(*a, calendar);
    EXPECT_TRUE(schedule.startsWith(id + "-"));
    // The lead days close the signature, joined by commas in the order given: 30, 7, 0 becomes
    // "30,7,0".
    EXPECT_TRUE(schedule.endsWith(".0-30,7,0")) << schedule.toStdString();
    const QString before = window().calendarSignature();
    // Notes and price take no part in the calendar signature, so editing them must leave it equal.
    a->setNotes(QStringLiteral("note"));
    a->setPurchasePrice(99);
    save();
    EXPECT_EQ(window().calendarSignature(), before);
    a->setAlertLeadDays({});
    save();
    // With no lead days nothing follows the last dash, so the signature still changes from the one
    // ending in "30,7,0".
    EXPECT_TRUE(window().calendarSignature().endsWith(".0-"));
}
