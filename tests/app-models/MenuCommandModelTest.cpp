/*
 * Checks the menu commands as data, without building a menu. commands() lists them for a set of
 * focused records, stateOf() gives a command's enabled, checked and label values for those
 * records, and trigger() runs it. Depending on the command, trigger() calls a function published
 * by the focused view, posts a name or hands over a scene command, and the tests pass lambdas to
 * see which path was taken.
 */
#include "models/MenuCommandModel.h"

#include <gtest/gtest.h>

namespace
{
// Returns a copy, since the list searched is a temporary. An unknown key records a failure without
// stopping the test, so the caller goes on with an empty command.
MenuCommand byKey(const FocusedRecords& f, const QString& key)
{
    for (const MenuCommand& c : MenuCommandModel::commands(f))
        if (c.key == key)
            return c;
    ADD_FAILURE() << "no command " << key.toStdString();
    return {};
}
} // namespace

TEST(MenuCommandModel, PostingCommandsAreNeverDisabledAndUseCtrl)
{
    const FocusedRecords none;
    QStringList posted;
    for (const MenuCommand& c : MenuCommandModel::commands(none))
        if (c.action == MenuCommand::Action::post) {
            EXPECT_TRUE(MenuCommandModel::stateOf(c, none).enabled);
            // Triggered with nothing focused: a posting command needs only its name and the
            // callback that receives it.
            MenuCommandModel::trigger(c, none, [&](const QString& name) { posted.append(name); });
        }
    // Both lists are sorted because menu order need not match the order of all(); comparing whole
    // lists also catches a name posted twice or not at all.
    QStringList expected = MenuCommandNames::all();
    std::sort(expected.begin(), expected.end());
    posted.sort();
    EXPECT_EQ(posted, expected);
    EXPECT_EQ(byKey(none, "new-item").shortcut, QKeySequence("Ctrl+N"));
    EXPECT_EQ(byKey(none, "new-vendor").shortcut, QKeySequence("Ctrl+Shift+V"));
    EXPECT_EQ(byKey(none, "import-json").shortcut, QKeySequence("Ctrl+Alt+I"));
    EXPECT_EQ(byKey(none, "help").shortcut, QKeySequence("F1"));
    EXPECT_EQ(byKey(none, "toggle-sidebar").shortcut, QKeySequence("Meta+Ctrl+S"));
}

TEST(MenuCommandModel, FocusedCommandsFollowThePublishedValues)
{
    FocusedRecords none;
    for (const char* key : { "edit", "delete-record", "save-search", "delete-search", "toggle-sidebar", "save-item",
             "share-dossier", "sort.Expiration", "saved-search.none" })
        EXPECT_FALSE(MenuCommandModel::stateOf(byKey(none, key), none).enabled) << key;
    EXPECT_EQ(MenuCommandModel::stateOf(byKey(none, "toggle-sidebar"), none).label,
        QString::fromUtf8("Masquer la barre latérale"));
    EXPECT_FALSE(MenuCommandModel::stateOf(byKey(none, "sort.Expiration"), none).checked);
    // The "none" entry is checked because no search is active, even though it is disabled here for
    // want of a list to act on.
    EXPECT_TRUE(MenuCommandModel::stateOf(byKey(none, "saved-search.none"), none).checked);

    FocusedRecords list;
    ItemListActions actions;
    std::optional<ItemSort> chosen;
    // Starts with a value, so finding it empty later proves that the callback ran and was given no
    // id.
    std::optional<QUuid> applied = QUuid();
    actions.currentSort = ItemSort::purchase;
    actions.setSort = [&](ItemSort s) { chosen = s; };
    actions.applySavedFilter = [&](const std::optional<QUuid>& id) { applied = id; };
    const QUuid saved = QUuid::createUuid();
    actions.savedFilters = { { saved, "Cuisine" } };
    actions.activeSavedFilterID = saved;
    bool deleted = false;
    actions.deleteSelectedItem = [&] { deleted = true; };
    list.itemList = actions;
    // The published sidebar is hidden, which turns the label from "Masquer" to "Afficher".
    list.sidebar = SidebarVisibilityAction { false, {} };
    EXPECT_TRUE(MenuCommandModel::stateOf(byKey(list, "sort.Date d’achat"), list).checked);
    // A saved search is active, yet the command stays disabled: what counts is whether the list
    // published the function that deletes it.
    EXPECT_FALSE(MenuCommandModel::stateOf(byKey(list, "delete-search"), list).enabled);
    const MenuCommand entry = byKey(list, "saved-search." + saved.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(entry.separatorBefore);
    EXPECT_TRUE(MenuCommandModel::stateOf(entry, list).checked);
    EXPECT_FALSE(MenuCommandModel::stateOf(byKey(list, "saved-search.none"), list).checked);
    EXPECT_EQ(MenuCommandModel::stateOf(byKey(list, "toggle-sidebar"), list).label,
        QString::fromUtf8("Afficher la barre latérale"));

    // The posting callback is left empty, because these commands run through the functions
    // published by the list.
    MenuCommandModel::trigger(byKey(list, "sort.Valeur globale"), list, {});
    EXPECT_EQ(chosen, ItemSort::value);
    MenuCommandModel::trigger(byKey(list, "saved-search.none"), list, {});
    EXPECT_FALSE(applied.has_value());
    // Ctrl+Delete taken by an editable text deletes no record.
    MenuCommandModel::trigger(byKey(list, "delete-record"), list, {}, [] { return true; });
    EXPECT_FALSE(deleted);
    MenuCommandModel::trigger(byKey(list, "delete-record"), list, {}, [] { return false; });
    EXPECT_TRUE(deleted);
}

TEST(MenuCommandModel, ReferenceActionsComeBeforeTheItemOnes)
{
    FocusedRecords f;
    QString called;
    // Only the third function is filled. It serves "delete-record", so "edit" finds nothing here
    // and goes on to the document's function.
    f.reference = ReferenceActions { {}, {}, [&] { called = "reference"; } };
    f.itemList = ItemListActions {};
    f.itemList->deleteSelectedItem = [&] { called = "item"; };
    f.document = ItemDocumentActions { {}, {}, [&] { called = "document-edit"; } };
    // Both the reference and the item list offer a deletion, and only the reference's may run, or
    // one key press would hit the wrong record.
    MenuCommandModel::trigger(byKey(f, "delete-record"), f, {});
    EXPECT_EQ(called, "reference");
    MenuCommandModel::trigger(byKey(f, "edit"), f, {});
    EXPECT_EQ(called, "document-edit");
}

TEST(MenuCommandModel, WindowCommandsSitInTheirMenusAndRunOnTheWindows)
{
    const FocusedRecords none;
    // An empty key sequence in the table means that the command must have no shortcut.
    struct Case {
        const char* key;
        MenuId menu;
        SceneCommand scene;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        { "close-window", MenuId::file, SceneCommand::closeActiveWindow, QKeySequence("Ctrl+W") },
        { "quit", MenuId::file, SceneCommand::quit, QKeySequence("Ctrl+Q") },
        { "settings", MenuId::edit, SceneCommand::showSettings, QKeySequence("Ctrl+,") },
        { "main-window", MenuId::window, SceneCommand::showMainWindow, {} },
        { "about", MenuId::help, SceneCommand::showAbout, {} },
    };
    for (const Case& c : cases) {
        const MenuCommand command = byKey(none, c.key);
        EXPECT_EQ(command.menu, c.menu) << c.key;
        EXPECT_EQ(command.shortcut, c.shortcut) << c.key;
        EXPECT_TRUE(MenuCommandModel::stateOf(command, none).enabled) << c.key;
        std::optional<SceneCommand> ran;
        bool posted = false;
        // The scene command arrives through the fifth argument; the posting callback is passed
        // only to show that it stays unused.
        MenuCommandModel::trigger(
            command, none, [&](const QString&) { posted = true; }, {}, [&](SceneCommand s) { ran = s; });
        EXPECT_EQ(ran, c.scene) << c.key;
        EXPECT_FALSE(posted) << c.key;
    }
    // Each menu once, addressed by its identifier, "Fenêtre" before "Aide".
    EXPECT_EQ(MenuCommandModel::menus(),
        QList<MenuId>({ MenuId::file, MenuId::edit, MenuId::view, MenuId::data, MenuId::window, MenuId::help }));
    EXPECT_EQ(MenuCommandModel::title(MenuId::window), QString::fromUtf8("Fenêtre"));
    // The commands of a menu come together, in the order of the bar.
    QList<MenuId> order;
    // Runs of the same menu are folded into one entry, so a menu whose commands were split in two
    // would appear twice and break the comparison.
    for (const MenuCommand& c : MenuCommandModel::commands(none))
        if (order.isEmpty() || order.constLast() != c.menu)
            order.append(c.menu);
    EXPECT_EQ(order, MenuCommandModel::menus());
}
