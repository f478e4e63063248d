// The menu bar as data: every command with its menu, label, shortcut, what it posts or calls, and
// its enabled, checked and label state from the focused window's published values.
#pragma once

#include "models/ListActions.h"
#include "shell/AppWindows.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace MenuCommandNames
{
inline const QString newItem = QStringLiteral("Vestaloom.newItem");
inline const QString newManufacturer = QStringLiteral("Vestaloom.newManufacturer");
inline const QString newVendor = QStringLiteral("Vestaloom.newVendor");
inline const QString printItems = QStringLiteral("Vestaloom.printItems");
inline const QString importData = QStringLiteral("Vestaloom.importData");
inline const QString importCSV = QStringLiteral("Vestaloom.importCSV");
inline const QString exportJSON = QStringLiteral("Vestaloom.exportJSON");
inline const QString exportCSV = QStringLiteral("Vestaloom.exportCSV");
inline const QString refreshNotifications = QStringLiteral("Vestaloom.refreshNotifications");
inline const QString showLivret = QStringLiteral("Vestaloom.showLivret");
// The ten names, in the order of the table of menu notifications.
const QStringList& all();
} // namespace MenuCommandNames

// What the focused window publishes; each value is absent when it publishes none.
struct FocusedRecords {
    std::optional<ItemListActions> itemList;
    std::optional<SidebarVisibilityAction> sidebar;
    std::optional<ItemDocumentActions> document;
    std::optional<ReferenceActions> reference;
};

// The menu bar's top-level menus, in their order.
enum class MenuId { file, edit, view, data, window, help };

struct MenuCommand {
    enum class Action {
        post, // posts `posts` on the command bus; never disabled
        edit,
        deleteRecord,
        sort,
        noSavedSearch,
        savedSearch,
        saveSearch,
        deleteSearch,
        toggleSidebar,
        saveItem,
        shareDossier,
        scene, // runs `scene` on the application's windows; never disabled
    };
    QString key; // stable: the action's object name is "vestaloom.menu." + key
    MenuId menu = MenuId::file;
    QString submenu; // empty, "Trier par" or "Recherches enregistrées"
    QString label;
    QKeySequence shortcut;
    Action action = Action::post;
    QString posts;
    bool separatorBefore = false;
    bool checkable = false;
    ItemSort sort = ItemSort::expiration; // for Action::sort
    QUuid savedSearchId; // for Action::savedSearch
    SceneCommand scene = SceneCommand::showMainWindow; // for Action::scene
    QAction::MenuRole role = QAction::NoRole;
};

struct MenuCommandState {
    bool enabled = true;
    bool checked = false;
    QString label;
    friend bool operator==(const MenuCommandState&, const MenuCommandState&) = default;
};

namespace MenuCommandModel
{
// Top-level menus in their order, and their titles.
const QList<MenuId>& menus();
QString title(MenuId menu);
// Every command in menu order; the saved-search entries follow the focused list.
QList<MenuCommand> commands(const FocusedRecords& focused);
MenuCommandState stateOf(const MenuCommand& command, const FocusedRecords& focused);
// Runs the command against the values focused now (nothing when the value or action has gone).
// `deleteHandledByText` answers whether an editable text took Ctrl+Delete for itself; `scene` runs
// the program's window commands.
void trigger(const MenuCommand& command, const FocusedRecords& focused, const std::function<void(const QString&)>& post,
    const std::function<bool()>& deleteHandledByText = {}, const std::function<void(SceneCommand)>& scene = {});
} // namespace MenuCommandModel
