/*
 * Builds the toolbar once and turns clicks into three kinds of request: calls on the window model,
 * values set in its state, and signals for the host (the exports and the notification refresh).
 * Afterwards, changes of the destination, of the saved-filter state and of the list of saved
 * searches all lead to refresh(), which shows or hides buttons and swaps the bookmark symbol. The
 * menu of saved searches takes another path: it is refilled as it opens.
 */
#include "mainwindow/MainToolbar.h"

#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/SavedItemFilter.h"
#include "models/MainWindowModel.h"
#include "shell/AppStrings.h"

#include <QMenu>
#include <QToolButton>

namespace
{
// Makes a flat button with icon and text; the label doubles as the accessible name until a caller
// replaces it. Placing the button in the toolbar is left to the caller.
QToolButton* button(QWidget* parent, const QString& id, const QString& label, const QString& symbol)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(id);
    b->setText(label);
    b->setAccessibleName(label);
    DSSymbol::setButtonSymbol(b, symbol);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}
} // namespace

MainToolbar::MainToolbar(MainWindowModel& window, QWidget* parent)
    : QToolBar(parent)
    , m_window(window)
{
    setObjectName(MainWindowIds::toolbar);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));

    // Saved searches (the bar of three controls), then the sort menu.
    m_savedMenu = button(this, MainWindowIds::savedFiltersMenu, appText("Recherches"), QStringLiteral("bookmark"));
    m_savedMenu->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu takes no ownership, so the button is also made the menu's parent.
    m_savedMenu->setMenu(new QMenu(m_savedMenu));
    connect(m_savedMenu->menu(), &QMenu::aboutToShow, this, &MainToolbar::fillSavedMenu);
    m_saveSearch = button(
        this, MainWindowIds::savedFiltersSave, appText("Enregistrer la recherche"), QStringLiteral("bookmark"));
    connect(m_saveSearch, &QToolButton::clicked, this,
        [this] { m_window.state().setFlag(MainWindowState::Flag::showingSaveSearchPrompt, true); });
    m_deleteSearch
        = button(this, MainWindowIds::savedFiltersDelete, appText("Supprimer la recherche"), QStringLiteral("trash"));
    m_deleteSearch->setToolTip(appText("Supprimer la recherche"));
    dsDestructiveRole(m_deleteSearch);
    // Notes the id of the search to delete; nothing is deleted here, and without an active search
    // the click does nothing.
    connect(m_deleteSearch, &QToolButton::clicked, this, [this] {
        if (const SavedItemFilter* active = m_window.activeSavedFilter())
            m_window.state().setSavedFilterPendingDeletion(active->id());
    });
    m_sort = button(this, MainWindowIds::sortMenu, appText("Trier"), QStringLiteral("arrow.up.arrow.down"));
    m_sort->setToolTip(appText("Trier"));
    m_sort->setPopupMode(QToolButton::InstantPopup);
    auto* sortMenu = new QMenu(m_sort);
    for (ItemSort sort : ItemSorts::allCases()) {
        QAction* a = sortMenu->addAction(ItemSorts::title(sort));
        a->setObjectName(QStringLiteral("vestaloom.sort.") + ItemSorts::rawValue(sort));
        connect(a, &QAction::triggered, this, [this, sort] { m_window.state().setSort(sort); });
    }
    m_sort->setMenu(sortMenu);
    // The actions returned by addWidget are kept because a widget in a toolbar is shown or hidden
    // through its action, not through the widget itself.
    m_listActions = { addWidget(m_savedMenu), addWidget(m_saveSearch), addWidget(m_sort) };
    // Inserted before the last list action, the sort button, which gives the order menu, save,
    // delete, sort. It stays out of m_listActions because it has a condition of its own.
    m_deleteAction = insertWidget(m_listActions.last(), m_deleteSearch);

    m_add = button(this, MainWindowIds::add, appText("Ajouter"), QStringLiteral("plus"));
    // Has to follow button(), which set the accessible name to the short visible label.
    m_add->setAccessibleName(appText("Nouvel équipement"));
    m_add->setToolTip(appText("Nouvel équipement"));
    connect(m_add, &QToolButton::clicked, this, [this] { m_window.startNewItem(); });
    m_addAction = addWidget(m_add);

    m_data = button(this, MainWindowIds::dataMenu, appText("Données"), QStringLiteral("ellipsis.circle"));
    m_data->setPopupMode(QToolButton::InstantPopup);
    auto* data = new QMenu(m_data);
    connect(
        data->addAction(appText("Exporter en JSON…")), &QAction::triggered, this, &MainToolbar::exportJSONRequested);
    connect(data->addAction(appText("Exporter en CSV…")), &QAction::triggered, this, &MainToolbar::exportCSVRequested);
    data->addSeparator();
    connect(data->addAction(appText("Importer une sauvegarde JSON…")), &QAction::triggered, this,
        [this] { m_window.state().setFlag(MainWindowState::Flag::showingImporter, true); });
    connect(data->addAction(appText("Importer un CSV…")), &QAction::triggered, this,
        [this] { m_window.state().setFlag(MainWindowState::Flag::showingCSVImport, true); });
    connect(data->addAction(appText("Actualiser les notifications")), &QAction::triggered, this,
        &MainToolbar::refreshNotificationsRequested);
    // Names follow the position in the menu, and the separator counts: the exports are .0 and .1,
    // the separator .2, the imports .3 and .4, the refresh .5. An entry added in the middle
    // renumbers those after it.
    for (QAction* a : data->actions())
        a->setObjectName(MainWindowIds::dataMenu + u'.' + QString::number(data->actions().indexOf(a)));
    m_data->setMenu(data);
    addWidget(m_data);

    MainWindowState& s = window.state();
    connect(&s, &MainWindowState::destinationChanged, this, &MainToolbar::refresh);
    connect(&s, &MainWindowState::savedFilterStateChanged, this, &MainToolbar::refresh);
    connect(&window, &MainWindowModel::savedFiltersChanged, this, &MainToolbar::refresh);
    refresh();
}

bool MainToolbar::showsListControls() const
{
    return orAll(m_window.state().destination()).isItemList();
}

bool MainToolbar::showsAddButton() const
{
    using K = SidebarDestination::Kind;
    // A kind missing from this list falls to the default and shows the button, so a new page that
    // should go without it must be added here.
    switch (orAll(m_window.state().destination()).kind()) {
    case K::repairs:
    case K::manufacturers:
    case K::brands:
    case K::vendors:
    case K::buyers:
    case K::tags:
    case K::warrantyExtensions:
    case K::warranties:
    case K::categoriesManagement:
        return false;
    default:
        return true;
    }
}

void MainToolbar::refresh()
{
    const bool list = showsListControls();
    for (QAction* a : m_listActions)
        a->setVisible(list);
    // The delete button only while the applied saved search still exists.
    m_deleteAction->setVisible(list && m_window.activeSavedFilter() != nullptr);
    // The stored id alone decides the filled bookmark, whereas the delete button also needs the
    // search itself to be found.
    const bool applied = m_window.state().savedFilterState().filterID().has_value();
    DSSymbol::setButtonSymbol(m_savedMenu, applied ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark"));
    m_addAction->setVisible(showsAddButton());
}

void MainToolbar::fillSavedMenu()
{
    QMenu* menu = m_savedMenu->menu();
    // clear() deletes the actions the menu owns and their connections with them, so refilling does
    // not pile up handlers.
    menu->clear();
    QAction* none = menu->addAction(appText("Aucune recherche enregistrée"));
    none->setObjectName(QStringLiteral("vestaloom.saved-filters.none"));
    connect(none, &QAction::triggered, this, [this] { m_window.applySavedFilter(std::optional<QUuid>()); });
    const auto filters = m_window.savedFilters();
    if (!filters.isEmpty())
        menu->addSeparator();
    for (const SavedItemFilter* f : filters) {
        QAction* a = menu->addAction(f->name());
        // The handler keeps the id rather than the pointer, so it does not depend on the record
        // still being there when the entry is chosen.
        const QUuid id = f->id();
        a->setObjectName(QStringLiteral("vestaloom.saved-filters.") + id.toString(QUuid::WithoutBraces));
        connect(a, &QAction::triggered, this, [this, id] { m_window.applySavedFilter(std::optional<QUuid>(id)); });
    }
}
