/*
 * Fills a window's menu bar from the command model and keeps it in step with what that window
 * publishes. The controller makes each fixed command once, then refresh() brings enabled, checked
 * and label states up to date whenever the published values change. Saved searches are the
 * exception: their actions are deleted and made again when their list differs. A triggered action
 * reads the window's records afresh and lets the command model route it to those records, the
 * command bus or the application's windows.
 */
#include "mainwindow/MainMenuBar.h"

#include "models/MenuCommandModel.h"
#include "shell/AppServices.h"
#include "shell/AppWindows.h"
#include "shell/CommandBus.h"
#include "shell/FocusedValues.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <utility>

namespace
{
// The records the window publishes now.
FocusedRecords recordsOf(QWidget* window)
{
    // A record the window does not publish stays empty, and so do all four when the window has no
    // published values. Callers get copies, not pointers into the window's values.
    FocusedRecords records;
    const FocusedValues* values = FocusedValues::forWindow(window);
    if (!values)
        return records;
    if (const auto* v = values->value<ItemListActions>(FocusedKeys::itemListActions))
        records.itemList = *v;
    if (const auto* v = values->value<SidebarVisibilityAction>(FocusedKeys::sidebarVisibility))
        records.sidebar = *v;
    if (const auto* v = values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions))
        records.document = *v;
    if (const auto* v = values->value<ReferenceActions>(FocusedKeys::referenceActions))
        records.reference = *v;
    return records;
}

// A command and the action that shows it. The guarded pointer turns null if the action is deleted
// elsewhere, and refresh() then skips the entry.
struct Entry {
    MenuCommand command;
    QPointer<QAction> action;
};

class MenuBarController : public QObject
{
public:
    MenuBarController(QMainWindow* window, AppServices& services)
        : QObject(window)
        , m_window(window)
        , m_services(services)
        , m_sorts(new QActionGroup(this))
        , m_savedSearches(new QActionGroup(this))
    {
        QMenuBar* bar = window->menuBar();
        bar->setObjectName(QStringLiteral("vestaloom.menu"));
        for (MenuId id : MenuCommandModel::menus()) {
            QMenu* menu = bar->addMenu(MenuCommandModel::title(id));
            // The size is read before the insertion, so the menus are named with 0, 1, 2 and so
            // on, in the model's order.
            menu->setObjectName(QStringLiteral("vestaloom.menu.") + QString::number(m_menus.size()));
            m_menus.insert(id, menu);
        }
        // Choosing the order or the saved search in force keeps it chosen.
        m_sorts->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        m_savedSearches->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        // Built from empty records, this gives the fixed commands. The refresh that follows
        // compares the published saved searches with a key list that is still empty, and so adds
        // those already there.
        for (const MenuCommand& c : MenuCommandModel::commands({}))
            add(c);
        refresh();
        if (FocusedValues* values = FocusedValues::forWindow(window))
            connect(values, &FocusedValues::changed, this, &MenuBarController::refresh);
    }

private:
    // Only the saved searches come and go; every other command is made once, so actions others
    // add to these menus stay where they were put.
    void add(const MenuCommand& c)
    {
        // The command's menu must be one that the constructor made; an unknown one would give a
        // null menu here.
        QMenu* menu = m_menus.value(c.menu);
        if (!c.submenu.isEmpty()) {
            // A reference to the hash's slot, so the submenu made for the first command with this
            // label is kept there and reused by the next ones.
            QMenu*& sub = m_submenus[c.submenu];
            if (!sub) {
                sub = menu->addMenu(c.submenu);
                // Named after the part of the key before the first dot: "a.b" gives
                // "vestaloom.menu.a".
                sub->setObjectName(QStringLiteral("vestaloom.menu.") + c.key.section(u'.', 0, 0));
            }
            menu = sub;
        }
        const bool savedSearch = c.action == MenuCommand::Action::savedSearch;
        // A separator that introduces saved searches is recorded with them, so it goes when they
        // are rebuilt and does not pile up.
        if (c.separatorBefore) {
            QAction* separator = menu->addSeparator();
            if (savedSearch)
                m_savedSearchActions.append(separator);
        }
        QAction* a = menu->addAction(c.label);
        a->setObjectName(QStringLiteral("vestaloom.menu.") + c.key);
        a->setShortcut(c.shortcut);
        // Each main window has its own bar with the same shortcuts; this scope keeps a shortcut to
        // the window it was typed in.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(c.checkable);
        a->setMenuRole(c.role);
        if (c.action == MenuCommand::Action::sort)
            m_sorts->addAction(a);
        else if (c.action == MenuCommand::Action::noSavedSearch || c.action == MenuCommand::Action::savedSearch)
            m_savedSearches->addAction(a);
        // The command is captured by value because its source list is temporary. The records are
        // read when the action fires, so it acts on what the window shows at that moment.
        connect(a, &QAction::triggered, this, [this, c] {
            MenuCommandModel::trigger(
                c, recordsOf(m_window),
                [this](const QString& name) {
                    if (m_services.commands)
                        m_services.commands->post(name);
                },
                {},
                [this](SceneCommand command) {
                    if (m_services.windows)
                        m_services.windows->run(command);
                });
        });
        if (savedSearch)
            m_savedSearchActions.append(a);
        m_entries.append({ c, a });
    }

    void rebuildSavedSearches(const FocusedRecords& records)
    {
        // Entries go before their actions are deleted, so the list holds no dead saved search.
        // Deleting an action also takes it out of its menu and its group.
        m_entries.removeIf([](const Entry& e) { return e.command.action == MenuCommand::Action::savedSearch; });
        qDeleteAll(std::exchange(m_savedSearchActions, {}));
        for (const MenuCommand& c : MenuCommandModel::commands(records))
            if (c.action == MenuCommand::Action::savedSearch)
                add(c);
        m_savedSearchKeys = savedSearchKeys(records);
    }

    // Identifier and name together, in list order: adding, removing, renaming or moving a saved
    // search changes the result, while a change to its filters alone doesn't.
    QStringList savedSearchKeys(const FocusedRecords& records) const
    {
        QStringList keys;
        if (records.itemList)
            for (const SavedFilterEntry& e : records.itemList->savedFilters)
                keys.append(e.id.toString() + e.name);
        return keys;
    }

    void refresh()
    {
        const FocusedRecords records = recordsOf(m_window);
        // The rebuild comes before the loop so that new actions get their states in this same
        // pass.
        if (savedSearchKeys(records) != m_savedSearchKeys)
            rebuildSavedSearches(records);
        for (const Entry& e : std::as_const(m_entries)) {
            if (!e.action)
                continue;
            const MenuCommandState s = MenuCommandModel::stateOf(e.command, records);
            e.action->setEnabled(s.enabled);
            // setChecked() does not emit triggered, so following the window's state never runs a
            // command.
            e.action->setChecked(s.checked);
            e.action->setText(s.label);
        }
        // Submenus are usable only while the window publishes its item list.
        for (QMenu* sub : std::as_const(m_submenus))
            sub->setEnabled(records.itemList.has_value());
    }

    QMainWindow* m_window;
    AppServices& m_services;
    QActionGroup* m_sorts;
    QActionGroup* m_savedSearches;
    QMap<MenuId, QMenu*> m_menus;
    QHash<QString, QMenu*> m_submenus;
    QList<Entry> m_entries;
    // The actions and separators to delete at the next rebuild; the menus own them until then.
    QList<QAction*> m_savedSearchActions;
    QStringList m_savedSearchKeys;
};
} // namespace

namespace MainMenuBar
{
void install(QMainWindow* window, AppServices& services)
{
    // The window is the controller's parent and deletes it, so the pointer need not be kept.
    new MenuBarController(window, services);
}
} // namespace MainMenuBar
