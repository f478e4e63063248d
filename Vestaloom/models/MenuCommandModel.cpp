/*
 * Builds the menu bar as a list of plain records, then works out, for one record at a time, the
 * state it shows and what happens when it is chosen. commands() makes the records, stateOf()
 * derives enabled, checked and label, and trigger() runs the matching callback. The last two
 * switch on the same Action and share editAction() and deleteAction(), so those entries are
 * enabled for the very target they will act on. Nothing about the focus is kept between calls: a
 * record built earlier can be judged against newer focused values.
 */
#include "models/MenuCommandModel.h"

#include "models/AppText.h"

namespace MenuCommandNames
{
// The list copies the name constants on the first call and is then shared by reference. A name
// added to the header has to be added here too, as neither is derived from the other.
const QStringList& all()
{
    static const QStringList names { newItem, newManufacturer, newVendor, printItems, importData, importCSV, exportJSON,
        exportCSV, refreshNotifications, showLivret };
    return names;
}
} // namespace MenuCommandNames

namespace
{
using A = MenuCommand::Action;

// The label goes through the string table, so it is meant for fixed texts; rows whose label comes
// from elsewhere pass "" and overwrite it. Submenu, checkable, sort, saved search, scene and role
// keep the struct's defaults until a caller sets them.
MenuCommand make(const char* key, MenuId menu, const char* label, const QKeySequence& shortcut, A action,
    const QString& posts = {}, bool separatorBefore = false)
{
    MenuCommand c;
    c.key = QString::fromUtf8(key);
    c.menu = menu;
    c.label = ModelsText::appText(label);
    c.shortcut = shortcut;
    c.action = action;
    c.posts = posts;
    c.separatorBefore = separatorBefore;
    return c;
}

// The role tells Qt which entries are Quit, Preferences and About, which macOS moves into its
// application menu whatever menu they are listed under here.
MenuCommand sceneCommand(const char* key, MenuId menu, const char* label, const QKeySequence& shortcut,
    SceneCommand scene, QAction::MenuRole role = QAction::NoRole, bool separatorBefore = false)
{
    MenuCommand c = make(key, menu, label, shortcut, A::scene, {}, separatorBefore);
    c.scene = scene;
    c.role = role;
    return c;
}
} // namespace

namespace MenuCommandModel
{

const QList<MenuId>& menus()
{
    static const QList<MenuId> list { MenuId::file, MenuId::edit, MenuId::view, MenuId::data, MenuId::window,
        MenuId::help };
    return list;
}

QString title(MenuId menu)
{
    // With no default label, a compiler can warn when a new MenuId lacks its title. The empty
    // string below is reached only by a value outside the enum.
    switch (menu) {
    case MenuId::file:
        return ModelsText::appText("Fichier");
    case MenuId::edit:
        return ModelsText::appText("Édition");
    case MenuId::view:
        return ModelsText::appText("Présentation");
    case MenuId::data:
        return ModelsText::appText("Données");
    case MenuId::window:
        return ModelsText::appText("Fenêtre");
    case MenuId::help:
        return ModelsText::appText("Aide");
    }
    return {};
}

// List order is the order within each menu. Only the saved searches depend on the focus; every
// other record is the same whatever window is focused, and its availability is left to stateOf().
QList<MenuCommand> commands(const FocusedRecords& focused)
{
    namespace N = MenuCommandNames;
    QList<MenuCommand> list {
        make("new-item", MenuId::file, "Nouvel appareil", QKeySequence(Qt::CTRL | Qt::Key_N), A::post, N::newItem),
        make("new-manufacturer", MenuId::file, "Nouveau fabricant", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
            A::post, N::newManufacturer),
        make("new-vendor", MenuId::file, "Nouveau vendeur", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), A::post,
            N::newVendor),
        make("save-item", MenuId::file, "Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S), A::saveItem, {}, true),
        make("share-dossier", MenuId::file, "Partager le dossier…", {}, A::shareDossier),
        make("print-items", MenuId::file, "Imprimer la liste des appareils…", QKeySequence(Qt::CTRL | Qt::Key_P),
            A::post, N::printItems, true),
        sceneCommand("close-window", MenuId::file, "Fermer la fenêtre", QKeySequence(Qt::CTRL | Qt::Key_W),
            SceneCommand::closeActiveWindow, QAction::NoRole, true),
        sceneCommand(
            "quit", MenuId::file, "Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q), SceneCommand::quit, QAction::QuitRole),
        make("edit", MenuId::edit, "Modifier", QKeySequence(Qt::CTRL | Qt::Key_E), A::edit),
        make("delete-record", MenuId::edit, "Supprimer la fiche…", QKeySequence(Qt::CTRL | Qt::Key_Delete),
            A::deleteRecord),
        sceneCommand("settings", MenuId::edit, "Réglages…", QKeySequence(Qt::CTRL | Qt::Key_Comma),
            SceneCommand::showSettings, QAction::PreferencesRole, true),
    };
    // One checkable row per sort order. The key given to make() is a placeholder, replaced by
    // "sort." plus the raw value so that the rows' keys differ.
    for (ItemSort sort : ItemSorts::allCases()) {
        MenuCommand c = make("sort", MenuId::view, "", {}, A::sort);
        c.key = QStringLiteral("sort.") + ItemSorts::rawValue(sort);
        c.label = ItemSorts::title(sort);
        c.submenu = ModelsText::appText("Trier par");
        c.checkable = true;
        c.sort = sort;
        list.append(c);
    }
    // Added even without a focused list, so its submenu always has a row; stateOf() then disables
    // it. The list takes a copy, and the local is read again below for the submenu title.
    MenuCommand none = make("saved-search.none", MenuId::view, "Aucune recherche enregistrée", {}, A::noSavedSearch);
    none.submenu = ModelsText::appText("Recherches enregistrées");
    none.checkable = true;
    list.append(none);
    if (focused.itemList) {
        bool first = true;
        for (const SavedFilterEntry& entry : focused.itemList->savedFilters) {
            MenuCommand c = make("saved-search", MenuId::view, "", {}, A::savedSearch);
            // The key uses the id rather than the name, so two searches with the same name stay
            // distinct and renaming one leaves its key unchanged.
            c.key = QStringLiteral("saved-search.") + entry.id.toString(QUuid::WithoutBraces);
            c.label = entry.name;
            c.submenu = none.submenu;
            c.checkable = true;
            c.savedSearchId = entry.id;
            // Only the first entry carries the separator: three searches give true, false, false,
            // hence a single line below the row for no search.
            c.separatorBefore = first;
            first = false;
            list.append(c);
        }
    }
    list.append(make("save-search", MenuId::view, "Enregistrer la recherche…", {}, A::saveSearch));
    list.append(make("delete-search", MenuId::view, "Supprimer la recherche…", {}, A::deleteSearch));
    list.append(make("toggle-sidebar", MenuId::view, "Masquer la barre latérale",
        QKeySequence(Qt::META | Qt::CTRL | Qt::Key_S), A::toggleSidebar, {}, true));
    list.append(make("import-json", MenuId::data, "Importer une sauvegarde JSON…",
        QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_I), A::post, N::importData));
    list.append(make("import-csv", MenuId::data, "Importer un CSV…", {}, A::post, N::importCSV));
    list.append(make("export-json", MenuId::data, "Exporter en JSON…", {}, A::post, N::exportJSON, true));
    list.append(make("export-csv", MenuId::data, "Exporter en CSV…", {}, A::post, N::exportCSV));
    list.append(make("refresh-notifications", MenuId::data, "Actualiser les notifications", {}, A::post,
        N::refreshNotifications, true));
    list.append(
        sceneCommand("main-window", MenuId::window, "Ouvrir la fenêtre principale", {}, SceneCommand::showMainWindow));
    list.append(make("help", MenuId::help, "Aide Vestaloom", QKeySequence(Qt::Key_F1), A::post, N::showLivret));
    list.append(sceneCommand(
        "about", MenuId::help, "À propos de Vestaloom", {}, SceneCommand::showAbout, QAction::AboutRole, true));
    return list;
}

namespace
{
// A focused reference record wins over an item document. One published without an edit callback
// does not block the document: the search falls through to it. An empty function means there is
// nothing to edit, which stateOf() turns into a disabled entry.
std::function<void()> editAction(const FocusedRecords& f)
{
    if (f.reference && f.reference->edit)
        return f.reference->edit;
    if (f.document && f.document->edit)
        return f.document->edit;
    return {};
}

// Same precedence for the reference, but the fallback is the list's selected item, not the open
// document.
std::function<void()> deleteAction(const FocusedRecords& f)
{
    if (f.reference && f.reference->remove)
        return f.reference->remove;
    if (f.itemList && f.itemList->deleteSelectedItem)
        return f.itemList->deleteSelectedItem;
    return {};
}
} // namespace

MenuCommandState stateOf(const MenuCommand& c, const FocusedRecords& f)
{
    MenuCommandState s;
    s.label = c.label;
    switch (c.action) {
    case A::post:
    case A::scene:
        break;
    case A::edit:
        s.enabled = bool(editAction(f));
        break;
    case A::deleteRecord:
        s.enabled = bool(deleteAction(f));
        break;
    case A::sort:
        s.enabled = f.itemList.has_value();
        // Without a list no sort row is checked; with one, only the row equal to its current sort
        // is.
        s.checked = f.itemList && f.itemList->currentSort == c.sort;
        break;
    case A::noSavedSearch:
        s.enabled = f.itemList.has_value();
        // Checked when no saved filter is active, and also when there is no list at all, though it
        // is disabled then. With filter X active this row is unchecked and the row of X is checked
        // instead.
        s.checked = !f.itemList || !f.itemList->activeSavedFilterID;
        break;
    case A::savedSearch:
        s.enabled = f.itemList.has_value();
        s.checked = f.itemList && f.itemList->activeSavedFilterID == c.savedSearchId;
        break;
    case A::saveSearch:
        s.enabled = f.itemList.has_value();
        break;
    case A::deleteSearch:
        // A focused list is not enough here: the entry follows the presence of the callback.
        s.enabled = f.itemList && f.itemList->deleteActiveSavedFilter;
        break;
    case A::toggleSidebar:
        s.enabled = f.sidebar.has_value();
        // The label offers to show the sidebar only when one is published and hidden. With none
        // published it stays at the wording set in commands(), disabled.
        s.label = f.sidebar && !f.sidebar->estVisible ? ModelsText::appText("Afficher la barre latérale")
                                                      : ModelsText::appText("Masquer la barre latérale");
        break;
    case A::saveItem:
        s.enabled = f.document && f.document->save;
        break;
    case A::shareDossier:
        s.enabled = f.document && f.document->shareDossier;
        break;
    }
    return s;
}

void trigger(const MenuCommand& c, const FocusedRecords& f, const std::function<void(const QString&)>& post,
    const std::function<bool()>& deleteHandledByText, const std::function<void(SceneCommand)>& scene)
{
    // Calling an empty std::function throws, so each branch tests its callback, here or in place.
    // This matters when the focus has changed since the state was last shown.
    const auto call = [](const std::function<void()>& action) {
        if (action)
            action();
    };
    switch (c.action) {
    case A::post:
        if (post)
            post(c.posts);
        break;
    case A::edit:
        call(editAction(f));
        break;
    case A::deleteRecord:
        // The text is asked before the record is touched, so one Ctrl+Delete cannot both edit a
        // text and delete a record. Without this callback the deletion goes straight to the
        // record.
        if (deleteHandledByText && deleteHandledByText())
            return;
        call(deleteAction(f));
        break;
    case A::sort:
        if (f.itemList && f.itemList->setSort)
            f.itemList->setSort(c.sort);
        break;
    case A::noSavedSearch:
        if (f.itemList && f.itemList->applySavedFilter)
            f.itemList->applySavedFilter(std::nullopt);
        break;
    case A::savedSearch:
        if (f.itemList && f.itemList->applySavedFilter)
            f.itemList->applySavedFilter(c.savedSearchId);
        break;
    case A::saveSearch:
        if (f.itemList)
            call(f.itemList->promptSaveSearch);
        break;
    case A::deleteSearch:
        if (f.itemList)
            call(f.itemList->deleteActiveSavedFilter);
        break;
    case A::toggleSidebar:
        if (f.sidebar)
            call(f.sidebar->basculer);
        break;
    case A::saveItem:
        if (f.document)
            call(f.document->save);
        break;
    case A::shareDossier:
        if (f.document)
            call(f.document->shareDossier);
        break;
    case A::scene:
        if (scene)
            scene(c.scene);
        break;
    }
}

} // namespace MenuCommandModel
