/*
 * Shows the window's item list under a title and a search field, and puts an empty page in its
 * place when the list has no rows. The search text and the selected item live in the window's
 * state: edits and clicks are sent there, and its signals bring the field and the highlight back
 * in line. refresh chooses the title, the page and the empty case, then ends in showSelection,
 * which copies the state's selection to the view. The order of the connections around setModel
 * matters, because it decides when m_modelChanging is up.
 */
#include "mainwindow/ItemListColumn.h"

#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "mainwindow/ItemRowDelegate.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "models/ItemListModel.h"
#include "models/MainWindowModel.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"
#include "shell/ItemRowsListView.h"
#include "shell/ScreenBackground.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them: m_empty has to stay before
// m_emptyButton there, since it is the button's parent.
ItemListColumn::ItemListColumn(MainWindowModel& window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_title(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_pages(new QStackedWidget(this))
    , m_list(new ItemRowsListView(this))
    , m_empty(new QWidget(this))
    , m_emptyButton(new QPushButton(m_empty))
{
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    m_title->setObjectName(MainWindowIds::itemListTitle);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(DSFont::screenTitle());
    m_title->setContentsMargins(14, 0, 14, 0);
    m_search->setObjectName(MainWindowIds::itemListSearch);
    m_search->setPlaceholderText(appText("Nom, marque, N° de série, fabricant, OCR"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->addWidget(m_search);
    layout->addWidget(m_title);
    layout->addLayout(searchRow);
    layout->addWidget(m_pages, 1);

    m_list->setObjectName(MainWindowIds::itemList);
    // A row the model removes or moves makes the view select a neighbour on its own: nobody chose
    // it, so it must not reach the window (its guard would ask about a click never made). Marked
    // before the view's handlers run, cleared after them.
    auto* model = &window.itemList();
    const auto changing = [this] { m_modelChanging = true; };
    const auto changed = [this] { m_modelChanging = false; };
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, changing);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
    // Qt calls slots in the order they were connected, and setModel is where the view and its
    // selection model connect theirs. That is why the "about to" signals are connected above and
    // the "done" signals below. setModel also creates the selection model, so the selectionChanged
    // connection further down has to come after it.
    m_list->setModel(model);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted with the list.
    m_list->setItemDelegate(new ItemRowDelegate(m_list));
    // Rows take the column's width; they never scroll sideways.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pages->addWidget(m_list);

    auto* emptyLayout = new QVBoxLayout(m_empty);
    // The layout holds a stretch at 0, the button row at 1 and a stretch at 2. refresh inserts the
    // empty view at 1, which gives stretch, view, button, stretch: the message sits above its
    // button and both stay centred.
    emptyLayout->addStretch();
    m_empty->setObjectName(MainWindowIds::itemListEmpty);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    buttonRow->addWidget(m_emptyButton);
    buttonRow->addStretch();
    emptyLayout->addLayout(buttonRow);
    emptyLayout->addStretch();
    m_pages->addWidget(m_empty);

    MainWindowState& s = window.state();
    connect(m_search, &QLineEdit::textEdited, &s, &MainWindowState::setSearchText);
    connect(&s, &MainWindowState::searchTextChanged, this, [this](const QString& text) {
        // Text that came from this field is equal already; setting it again would throw the cursor
        // to the end while the user types.
        if (m_search->text() != text)
            m_search->setText(text);
    });
    // The selection, not the current index: a click moves the current index first and selects
    // afterwards, so a choice the selection guard refuses must be undone once the row is selected.
    connect(
        m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& picked) {
            // An empty set means rows were only deselected, which is not a choice of another item:
            // the state keeps its selected item.
            if (picked.indexes().isEmpty() || m_modelChanging)
                return;
            const QUuid id = m_window.itemList().idAt(picked.indexes().first().row());
            m_window.state().setSelectedItem(id);
            // The state may keep its former item when the guard refuses. The view has already
            // highlighted the clicked row by then, so showSelection puts the highlight back on the
            // item the state still holds.
            if (m_window.state().selectedItem() != id)
                showSelection();
        });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area the signal gives the position in the viewport's coordinates, which is
        // what indexAt expects and why the menu is placed through the viewport below. A click
        // beneath the last row gives an invalid index and no menu.
        const QModelIndex index = m_list->indexAt(at);
        if (!index.isValid())
            return;
        // The id is kept and not the row: exec runs its own event loop, and rows may move while
        // the menu is open.
        const QUuid id = m_window.itemList().idAt(index.row());
        QMenu menu(this);
        QAction* remove = menu.addAction(appText("Supprimer…"));
        remove->setObjectName(QStringLiteral("vestaloom.item.row.delete"));
        // Nothing is deleted here; the action records the item in the state as pending deletion.
        connect(remove, &QAction::triggered, this, [this, id] { m_window.state().setPendingItemDeletion(id); });
        menu.exec(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_emptyButton, &QPushButton::clicked, this, [this] {
        // One button serves two empty cases, so its meaning is read from m_emptyCase at the moment
        // of the click.
        if (m_emptyCase == QLatin1String("saved-search"))
            m_window.removeActiveSavedSearch();
        else
            m_window.startNewItem();
    });
    // These come after the slots that clear m_modelChanging, so the flag is already down when
    // refresh runs. Moves and layout changes are not connected to refresh, as they leave the row
    // count, which decides the page, as it was.
    connect(model, &QAbstractItemModel::modelReset, this, &ItemListColumn::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ItemListColumn::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ItemListColumn::refresh);
    connect(&s, &MainWindowState::selectedItemChanged, this, &ItemListColumn::showSelection);
    // A search that matches nothing, then another: the rows stay none, the text they answer
    // changes. Rows that changed have refreshed the column already (the window's model hears the
    // text first).
    connect(&s, &MainWindowState::searchTextChanged, this, [this] {
        if (m_window.itemList().rowCount() == 0)
            refresh();
    });
    connect(&s, &MainWindowState::destinationChanged, this, &ItemListColumn::refresh);
    connect(&s, &MainWindowState::savedFilterStateChanged, this, &ItemListColumn::refresh);
    connect(&window, &MainWindowModel::countsChanged, this, &ItemListColumn::refresh);
    refresh();
}

void ItemListColumn::refresh()
{
    m_title->setText(m_window.itemListTitle());
    const MainWindowState& s = m_window.state();
    QString which;
    // The tests go from the most specific cause to the least. With "abc" typed while a saved
    // search is active, the case is "search" and no button shows; text made of spaces alone counts
    // as no search. When rows exist, which stays empty and the list is shown.
    if (m_window.itemList().rowCount() == 0) {
        // A retired destination without rows gets the plain "empty" case, never the invitation to
        // add a first item.
        const bool retired = s.destination() && s.destination()->kind() == SidebarDestination::Kind::retired;
        if (!s.searchText().trimmed().isEmpty())
            which = QStringLiteral("search");
        else if (m_window.activeSavedFilter())
            which = QStringLiteral("saved-search");
        else if (!m_window.hasActiveItems() && !retired)
            which = QStringLiteral("first-item");
        else
            which = QStringLiteral("empty");
    }
    // The message is made again when the case changes. "search" is made again each time because
    // its title quotes the text: going from "abc" to "abd" keeps the case but not the title.
    if (which != m_emptyCase || (which == QLatin1String("search"))) {
        m_emptyCase = which;
        delete m_emptyView;
        // The pointer is reset because no new view is made when the list comes back; the next
        // change of case would otherwise delete the same view twice.
        m_emptyView = nullptr;
        // Hidden first, then shown again by the two cases that give it a text and an action.
        m_emptyButton->hide();
        QString title = appText("Aucun équipement");
        QString subtitle;
        QString symbol = QStringLiteral("shippingbox");
        if (which == QLatin1String("search")) {
            title = appText("Aucun résultat pour « %@ »", { s.searchText() });
            subtitle = appText("Vérifiez l’orthographe ou lancez une nouvelle recherche.");
            symbol = QStringLiteral("magnifyingglass");
        } else if (which == QLatin1String("saved-search")) {
            subtitle = appText("Aucun appareil ne correspond à cette recherche enregistrée.");
            symbol = QStringLiteral("bookmark");
            m_emptyButton->setText(appText("Retirer la recherche"));
            m_emptyButton->setObjectName(MainWindowIds::emptyRemoveSavedSearch);
            m_emptyButton->show();
        } else if (which == QLatin1String("first-item")) {
            subtitle = appText("Ajoutez votre premier matériel avec le bouton +.");
            m_emptyButton->setText(appText("Nouvel équipement"));
            m_emptyButton->setObjectName(MainWindowIds::emptyAdd);
            m_emptyButton->show();
        } else {
            subtitle = appText("Aucun appareil dans cette liste pour le moment.");
        }
        if (!which.isEmpty()) {
            m_emptyView = new EmptyStateView(title, subtitle, symbol, m_empty);
            static_cast<QVBoxLayout*>(m_empty->layout())->insertWidget(1, m_emptyView);
        }
    }
    m_pages->setCurrentWidget(which.isEmpty() ? static_cast<QWidget*>(m_list) : m_empty);
    showSelection();
}

// Brings the highlight in line with the state's selected item, and never writes to the state.
void ItemListColumn::showSelection()
{
    // Blocked so that selecting a row here does not come back through selectionChanged as if the
    // user had clicked it. The view does not hear of the change either, hence the explicit update
    // at the end.
    const QSignalBlocker blocker(m_list->selectionModel());
    const auto& selected = m_window.state().selectedItem();
    // The current row most often still holds the selected item: no search through the list then.
    const ItemListModel& list = m_window.itemList();
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    int row = -1;
    // If row 3 is current and still holds the selected item, the answer is 3 without calling
    // rowOf. Without a selected item, row stays -1 and the highlight is cleared.
    if (selected)
        row = current.isValid() && list.idAt(current.row()) == *selected ? current.row() : list.rowOf(*selected);
    // Already shown as it should be (a refresh after a save most often): the rows that changed
    // draw again on their own, and the whole list need not.
    QItemSelectionModel* selection = m_list->selectionModel();
    // For row 3 this asks that row 3 be current, selected and the sole selection; for -1, that
    // nothing be current or selected. Anything else falls through and is set right below.
    if (row >= 0 ? current.row() == row && selection->isSelected(current) && selection->selectedIndexes().size() == 1
                 : !current.isValid() && !selection->hasSelection())
        return;
    if (row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_window.itemList().index(row), QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clear();
    m_list->viewport()->update();
}
