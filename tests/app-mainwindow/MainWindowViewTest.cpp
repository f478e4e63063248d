/*
 * Tests how the parts of the main page keep in step: the sidebar, the item list, the toolbar, the
 * detail column and global search, around one shared window state. A test usually fills the store,
 * saves, shows the page, then changes the state or clicks a control and reads the other parts.
 * Prompts are answered from a script, so an answer has to be queued before the action that raises
 * the question. Questions and their effects may arrive through the event loop, which is why those
 * checks wait for a condition instead of reading at once.
 */
#include "MainWindowFixture.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSearchResults.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/GlobalSearchView.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/NavigationStack.h"
#include "mainwindow/SidebarView.h"
#include "model/SavedItemFilter.h"
#include "models/ItemListModel.h"
#include "models/SidebarModel.h"
#include "shell/CommandBus.h"
#include "support/app/PaintRecorder.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QListView>
#include <QPainter>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

using K = SidebarDestination::Kind;
using F = MainWindowState::Flag;

namespace
{
// Whether the toolbar shows the control (it may still sit in the overflow menu).
bool shows(QToolBar* toolbar, QWidget* control)
{
    // The toolbar wraps an embedded widget in an action, and that action carries the visibility.
    // Asking the widget itself would give false for a control that sits in the overflow menu.
    for (QAction* a : toolbar->actions())
        if (toolbar->widgetForAction(a) == control)
            return a->isVisible();
    // A control that was not added to this toolbar counts as not shown.
    return false;
}
} // namespace

TEST_F(MainWindowFixture, SidebarRowsCarryTheirIdentifiersAndCounts)
{
    // One item close to its end and one valid for long: the row for all items must count 2 and the
    // expiring row 1.
    expiring("Lave-linge");
    valid("Four");
    context()->save();
    view().show();
    SidebarView* sidebar = view().findChild<SidebarView*>(MainWindowIds::sidebar);
    ASSERT_NE(sidebar, nullptr);
    // The tester stays attached to the live model, so the changes made further down are checked
    // too. A broken model rule stops the program instead of only failing this test.
    QAbstractItemModelTester tester(sidebar->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* key : { "dashboard", "search", "all", "expiring", "expired", "renewal", "manufacturers",
             "warranty-extensions", "categories-management", "livret" })
        EXPECT_TRUE(sidebar->rowOf(QStringLiteral("vestaloom.sidebar.") + key).isValid()) << key;
    // An invalid index is how the sidebar says that it has no such row.
    EXPECT_FALSE(sidebar->rowOf("vestaloom.sidebar.retired").isValid());
    EXPECT_EQ(sidebar->rowOf("vestaloom.sidebar.all").data(SidebarModel::CountRole), QVariant(2));
    EXPECT_EQ(sidebar->rowOf("vestaloom.sidebar.expiring").data(SidebarModel::CountRole), QVariant(1));
    // Choosing a row sets the destination; the window's destination selects its row.
    sidebar->setCurrentIndex(sidebar->rowOf("vestaloom.sidebar.expiring"));
    EXPECT_EQ(state().destination(), SidebarDestination(K::expiring));
    // The reverse direction: the state is changed and the sidebar has to follow without being
    // touched.
    state().setDestination(K::livret);
    EXPECT_EQ(sidebar->currentIndex(), sidebar->rowOf("vestaloom.sidebar.livret"));
}

// Section headers are muted eyebrows: their titles as they are, in the secondary ink.
TEST_F(MainWindowFixture, SidebarSectionHeadersAreMutedEyebrows)
{
    SidebarView* sidebar = view().findChild<SidebarView*>(MainWindowIds::sidebar);
    ASSERT_NE(sidebar, nullptr);
    QAbstractItemModel* model = sidebar->model();
    // Counted so that the loop cannot pass without having checked a header. The total is compared
    // at the end.
    int headers = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!index.data(SidebarModel::SectionRole).toBool())
            continue;
        ++headers;
        QStyleOptionViewItem option;
        // The delegate is called directly with a hand-made option, so the page need not be shown.
        // The palette is the sidebar's own, which lets the ink be compared with the secondary
        // colour computed from the same palette.
        option.rect = QRect(0, 0, 220, 30);
        option.palette = sidebar->palette();
        option.widget = sidebar;
        PaintRecorder recorder(QSize(220, 30));
        QPainter painter(&recorder);
        sidebar->itemDelegate()->paint(&painter, option, index);
        painter.end();
        // Exactly one piece of text per header. The check is fatal because the next line takes the
        // first one.
        ASSERT_EQ(recorder.texts().size(), 1);
        const PaintRecorder::Text& drawn = recorder.texts().first();
        EXPECT_EQ(drawn.text, index.data().toString());
        // Works as a check on case only while each title holds at least one lower-case letter.
        EXPECT_NE(drawn.text, drawn.text.toUpper()) << "case kept";
        EXPECT_EQ(drawn.ink, dsInkSecondary(sidebar->palette()));
        EXPECT_EQ(drawn.font.pointSizeF(), DSFont::eyebrow().pointSizeF());
        EXPECT_EQ(drawn.font.weight(), DSFont::eyebrow().weight());
    }
    EXPECT_EQ(headers, 5);
}

TEST_F(MainWindowFixture, ColumnBoundsFollowTheDestination)
{
    // Wide enough for the content column to take its ideal width beside the other two. In a
    // narrower page the splitter could squeeze it and the widths below would not hold.
    view().resize(1600, 900);
    view().show();
    QWidget* content = view().findChild<QWidget*>(MainWindowIds::contentColumn);
    ASSERT_NE(content, nullptr);
    // A destination with other bounds takes its ideal width; one with the same bounds keeps the
    // width the user dragged the column to.
    struct Case {
        std::optional<SidebarDestination> destination;
        int minimum, maximum, width;
        int dragTo; // 0: no drag
    };
    // The order matters, because each row starts from the width the previous one left. The
    // dashboard opens at 640 and is dragged to 600; budget has the same bounds of 560 to 760, so
    // it stays at 600. Brands has other bounds and takes its ideal 430, is dragged to 380, and all
    // items keeps 380.
    const QList<Case> cases {
        { std::nullopt, 340, 560, 430, 0 },
        { SidebarDestination(K::livret), 420, 900, 720, 0 },
        { SidebarDestination(K::dashboard), 560, 760, 640, 600 },
        { SidebarDestination(K::budget), 560, 760, 600, 0 },
        { SidebarDestination(K::brands), 340, 560, 430, 380 },
        { SidebarDestination(K::all), 340, 560, 380, 0 },
    };
    for (const Case& c : cases) {
        state().setDestination(c.destination);
        EXPECT_EQ(content->minimumWidth(), c.minimum);
        EXPECT_EQ(content->maximumWidth(), c.maximum);
        EXPECT_EQ(view().splitter()->sizes().at(1), c.width) << c.width;
        if (c.dragTo) {
            QList<int> sizes = view().splitter()->sizes();
            // The width taken from the content column goes to the detail column, so the total
            // stays the same and the splitter has nothing to redistribute. From 640 to 600, the
            // detail column gains 40.
            sizes[2] += sizes[1] - c.dragTo;
            sizes[1] = c.dragTo;
            view().splitter()->setSizes(sizes);
        }
    }
    EXPECT_EQ(view().sidebar()->minimumWidth(), 210);
    EXPECT_EQ(view().sidebar()->maximumWidth(), 260);
    EXPECT_EQ(view().detailColumn()->minimumWidth(), 360);
}

TEST_F(MainWindowFixture, ToolbarPerDestination)
{
    view().show();
    MainToolbar* toolbar = view().toolbar();
    // The lists flag covers the sort menu and the saved searches together. The data menu has no
    // flag because it is expected in every case.
    struct Case {
        std::optional<SidebarDestination> destination;
        bool lists, add;
    };
    for (const Case& c : { Case { std::nullopt, true, true }, Case { SidebarDestination(K::dashboard), false, true },
             Case { SidebarDestination(K::manufacturers), false, false },
             Case { SidebarDestination(K::repairs), false, false }, Case { SidebarDestination(K::livret), false, true },
             Case { SidebarDestination(K::search), false, true },
             Case { SidebarDestination::category(QUuid::createUuid()), true, true } }) {
        // The category in the last case has a fresh id that no stored category uses, so its
        // toolbar follows from the kind of destination and not from a record.
        state().setDestination(c.destination);
        EXPECT_EQ(shows(toolbar, toolbar->sortMenu()), c.lists);
        EXPECT_EQ(shows(toolbar, toolbar->savedFiltersMenu()), c.lists);
        EXPECT_EQ(shows(toolbar, toolbar->addButton()), c.add);
        EXPECT_TRUE(shows(toolbar, toolbar->dataMenu()));
    }
    // The add button on a dashboard switches to all items and opens the editor.
    state().setDestination(K::dashboard);
    // The click takes effect before it returns, so the state and the detail column are read
    // without waiting.
    toolbar->addButton()->click();
    EXPECT_EQ(state().destination(), SidebarDestination(K::all));
    EXPECT_TRUE(state().showingItemEditor());
    EXPECT_EQ(view().detailColumn()->rootKey(), "editor");
    // Deleting the saved search is destructive, in red.
    auto* deleteSearch = toolbar->findChild<QToolButton*>(MainWindowIds::savedFiltersDelete);
    ASSERT_NE(deleteSearch, nullptr);
    EXPECT_EQ(
        deleteSearch->palette().color(QPalette::Active, QPalette::ButtonText), dsDestructive(deleteSearch->palette()));
}

// Covers the question asked when another item is chosen while an edited form is open, with both
// answers and with a cleared selection.
TEST_F(MainWindowFixture, SelectionGuardAsksThenAbandonsOrContinues)
{
    auto* a = valid("A");
    auto* b = valid("B");
    context()->save();
    view().show();
    // A is selected before the editor is marked as modified, so this first choice raises no
    // question and the first alert belongs to the click on B.
    state().setSelectedItem(a->id());
    state().setFlag(F::showingItemEditor, true);
    state().setFlag(F::editeurModifie, true);
    QListView* list = view().itemListColumn()->list();

    // A click on B: the list keeps showing A selected while the question is asked and after.
    const QModelIndex rowA = model().itemList().index(model().itemList().rowOf(a->id()));
    const QModelIndex rowB = model().itemList().index(model().itemList().rowOf(b->id()));
    bool aShownWhileAsking = false;
    // Runs while the question is up, the one moment when the list could briefly show B as
    // selected. The result is kept in a variable and checked after the wait.
    app.prompts.onNextAlert([&] {
        aShownWhileAsking = list->selectionModel()->isSelected(rowA) && !list->selectionModel()->isSelected(rowB);
    });
    app.prompts.answerNext("Continuer la saisie");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rowB).center());
    // The alert may come after the click has returned, so the test waits for it and reads its
    // title only then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() == 1; }));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, "Abandonner la saisie en cours ?");
    EXPECT_TRUE(aShownWhileAsking);
    EXPECT_EQ(state().selectedItem(), a->id());
    // The current row and the selected rows are separate things in a Qt selection model, and one
    // can move without the other. Both have to be back on A.
    EXPECT_EQ(list->currentIndex().row(), rowA.row());
    EXPECT_TRUE(list->selectionModel()->isSelected(rowA));
    EXPECT_FALSE(list->selectionModel()->isSelected(rowB));
    EXPECT_TRUE(state().showingItemEditor());

    app.prompts.answerNext("Abandonner");
    // This time B is chosen by moving the current index rather than with the mouse, so the guard
    // is also tested on that route.
    list->setCurrentIndex(model().itemList().index(model().itemList().rowOf(b->id())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() == 2; }));
    // A second wait, because the alert is recorded before its answer has moved the selection to B.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().selectedItem() == std::optional<QUuid>(b->id()); }));
    EXPECT_FALSE(state().showingItemEditor());

    // Clearing the selection never asks.
    state().setFlag(F::showingItemEditor, true);
    state().setFlag(F::editeurModifie, true);
    state().setSelectedItem(std::nullopt);
    // A short wait for a question that must not come; the number of alerts stays at the two
    // already asked.
    QTest::qWait(20);
    EXPECT_EQ(app.prompts.alerts().size(), 2);
    // Clearing the selection also leaves the open editor alone, unlike the confirmed move to B
    // above.
    EXPECT_TRUE(state().showingItemEditor());
}

// The selected item stays selected in the list, and nothing asks about a click never made, while
// its row moves on a save and searches narrow, empty and widen the rows around it.
TEST_F(MainWindowFixture, TheSelectedRowFollowsItsItemAsRowsMoveNarrowAndWiden)
{
    // The five items share the same dates, so the renames below are what moves rows about.
    auto* moved = valid("Aspirateur");
    for (const char* title : { "Bouilloire", "Cafetière", "Four" })
        valid(QString::fromUtf8(title));
    auto* selected = valid("Grille-pain");
    context()->save();
    view().show();
    // Selected before the input is marked as modified, otherwise this selection could itself raise
    // the question that the test expects not to see.
    state().setSelectedItem(selected->id());
    // Input typed on the item's page: a selection change that reached the window would ask.
    state().setFlag(F::editeurModifie, true);
    QListView* list = view().itemListColumn()->list();
    // Gives a title only when exactly one row is selected and that row is also the current one.
    // Any other situation gives an empty string, which is what the search that excludes the item
    // expects.
    const auto shownSelected = [&] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.size() == 1 && list->currentIndex() == rows.first() ? rows.first().data().toString() : QString();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        QString shown;
    };
    // Each step starts from the state left by the one before. By title, the search a leaves
    // Abat-jour and Cafetière, ab leaves only Abat-jour, and cafe leaves only Cafetière, so the
    // selected item has no row until the search is cleared.
    const QList<Step> steps {
        { "its row moved up by a save",
            [&] {
                selected->setTitle("Abat-jour");
                context()->save();
            },
            "Abat-jour" },
        { "another row moved past it",
            [&] {
                moved->setTitle("Zester");
                context()->save();
            },
            "Abat-jour" },
        { "a search keeping it", [&] { state().setSearchText("a"); }, "Abat-jour" },
        { "a narrower search keeping it", [&] { state().setSearchText("ab"); }, "Abat-jour" },
        { "a search without it", [&] { state().setSearchText("cafe"); }, QString() },
        { "the search cleared", [&] { state().setSearchText(QString()); }, "Abat-jour" },
    };
    for (const Step& step : steps) {
        step.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownSelected(), step.shown) << step.name;
        // Checked at every step, including the one where the item has no row: filtering it out of
        // the list must not clear the window's selection.
        EXPECT_EQ(state().selectedItem(), selected->id()) << step.name;
    }
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
}

TEST_F(MainWindowFixture, DeletingAnItemAsksThenDeletes)
{
    auto* a = valid("Four");
    context()->save();
    view().show();
    state().setSelectedItem(a->id());
    app.prompts.answerNext("Supprimer l’appareil");
    // Setting the pending deletion is the request itself. The value is emptied once the question
    // has been dealt with, so the next line uses that as the end of the operation.
    state().setPendingItemDeletion(a->id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().pendingItemDeletion().has_value(); }));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QString::fromUtf8("Supprimer « Four » ?"));
    EXPECT_EQ(app.prompts.alerts().last().alert.buttons.first().identifier, "vestaloom.item.delete.confirm");
    EXPECT_EQ(model().itemList().rowCount(), 0);
    // The deleted item was the selected one, so the selection has to go with it. As the store is
    // now empty too, the list shows the case meant for a first item.
    EXPECT_FALSE(state().selectedItem().has_value());
    EXPECT_EQ(view().itemListColumn()->emptyCase(), "first-item");
}

TEST_F(MainWindowFixture, QueuedCommandsReachEveryWindowOnceInOrder)
{
    CommandBus& bus = *app.services.commands;
    // Builds the first window, so that two pages on the same services are waiting when the
    // commands are released.
    view();
    ContentView second(app.services, QStringLiteral("main-2/"));
    QStringList seen;
    QObject::connect(&bus, &CommandBus::posted, [&](const QString& name) { seen.append(name); });
    bus.post(CommandBus::showLivret);
    bus.post(CommandBus::newVendor);
    // With no main window announced yet, posted commands are held back. They go out only after
    // mainWindowAppeared.
    EXPECT_TRUE(seen.isEmpty());
    bus.mainWindowAppeared();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList { CommandBus::showLivret, CommandBus::newVendor }));
    // Both commands change the destination and the vendor one comes second, so each window ends on
    // vendors. Delivery in the other order would leave the windows elsewhere.
    for (MainWindowModel* m : { &model(), &second.model() }) {
        EXPECT_EQ(m->state().destination(), SidebarDestination(K::vendors));
    }
    // A little more time for a repeated delivery to show itself before the count is read again.
    QTest::qWait(20);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(bus.pendingMenuCommands().isEmpty());
}

// The root key names what the detail column shows, which lets the test follow it without looking
// into the pages themselves.
TEST_F(MainWindowFixture, DetailColumnFollowsTheDestination)
{
    auto* a = valid("A");
    context()->save();
    view().show();
    DetailColumn* detail = view().detailColumn();
    EXPECT_EQ(detail->rootKey(), "placeholder:item");
    state().setSelectedItem(a->id());
    EXPECT_EQ(detail->rootKey(), "item:" + a->id().toString());
    state().setDestination(K::livret);
    EXPECT_EQ(detail->rootKey(), "placeholder:livret");
    state().setDestination(K::dashboard);
    EXPECT_EQ(detail->rootKey(), "inspector");
    // The timeline is opened before any slice is chosen, so the column first shows the placeholder
    // for one.
    state().setDestination(K::timeline);
    EXPECT_EQ(detail->rootKey(), "placeholder:slice");
    // The second id matches no stored item. The key is built from the slice's own id, row, so it
    // does not depend on the items being found.
    state().setDashboardSlice(DashboardSlice { "row", "Ligne", { a->id(), QUuid::createUuid() } });
    EXPECT_EQ(detail->rootKey(), "slice:row");
    state().setDestination(K::brands);
    EXPECT_EQ(detail->rootKey(), "placeholder:brands");
    state().setDestination(K::search);
    // A was selected near the start and not chosen again. Search shows its page, so the selection
    // has survived the destinations in between.
    EXPECT_EQ(detail->rootKey(), "item:" + a->id().toString());
}

TEST_F(MainWindowFixture, SavedSearchPromptSavesAndAppliesTheSearch)
{
    valid("Four");
    context()->save();
    view().show();
    // The text to be saved has to be in place before the button is clicked.
    state().setSearchText("fo");
    app.prompts.answerNextText("Mes fours");
    view().toolbar()->saveSearchButton()->click();
    // The flag goes down when the prompt is over, so the recorded prompt and the new saved search
    // can be read after this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().flag(F::showingSaveSearchPrompt); }));
    ASSERT_EQ(app.prompts.textPrompts().size(), 1);
    const auto& asked = app.prompts.textPrompts().first();
    EXPECT_EQ(asked.title, "Enregistrer la recherche");
    EXPECT_EQ(asked.placeholder, "Nom");
    EXPECT_EQ(asked.acceptText, "Enregistrer");
    EXPECT_EQ(asked.identifier, "vestaloom.saved-filters.name");
    ASSERT_NE(model().activeSavedFilter(), nullptr);
    EXPECT_EQ(model().activeSavedFilter()->name(), "Mes fours");
    // The delete button appears because the search just saved is also the active one.
    EXPECT_TRUE(shows(view().toolbar(), view().toolbar()->deleteSearchButton()));
    app.prompts.answerNext("Supprimer");
    view().toolbar()->deleteSearchButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().savedFilters().isEmpty(); }));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QString::fromUtf8("Supprimer la recherche « Mes fours » ?"));
    // Deleting the saved search removes the record only. The text typed in the search field stays.
    EXPECT_EQ(state().searchText(), "fo");
}

TEST_F(MainWindowFixture, GlobalSearchCountsEveryMatchAndOpensItems)
{
    // Seven matches are more than the five hits shown at once, which brings up the line for the
    // remaining two while the subtitle still counts all seven.
    for (int i = 0; i < 7; ++i)
        valid(QStringLiteral("Lampe %1").arg(i));
    context()->save();
    view().show();
    state().setDestination(K::search);
    auto* search = view().findChild<GlobalSearchView*>(MainWindowIds::globalSearch);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->subtitle().isEmpty());
    // A text made only of spaces counts as no search: there are no results, and the placeholder
    // stays in place of an empty list.
    state().setGlobalSearchText("  ");
    EXPECT_TRUE(search->results().isEmpty());
    EXPECT_NE(search->findChild<DSSearchPlaceholder*>(), nullptr);
    state().setGlobalSearchText("lampe");
    EXPECT_EQ(search->subtitle(), QString::fromUtf8("7 résultat(s)"));
    // Five hits shown, then the line for the two others; a click on a hit opens it.
    const auto hits = search->findChildren<QAbstractButton*>(DSPanelIdentifiers::searchHit);
    ASSERT_EQ(hits.size(), 5);
    EXPECT_NE(search->findChild<QWidget*>(DSPanelIdentifiers::searchMore), nullptr);
    // A copy, so its id can still be compared after the click, whatever the click does to the
    // results.
    const GlobalSearchHit hit = search->results().groups.first().hits.first();
    hits.first()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().selectedItem() == std::optional<QUuid>(hit.objectID); }));
    // Opening a hit changes the selection but not the destination, so the results stay beside the
    // item's page.
    EXPECT_EQ(state().destination(), SidebarDestination(K::search));
    EXPECT_EQ(view().detailColumn()->rootKey(), "item:" + hit.objectID.toString());
}
