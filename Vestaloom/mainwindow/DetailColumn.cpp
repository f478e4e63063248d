/*
 * Shows the detail side of the window: an item, its editor, a browsed record, a list of items or a
 * placeholder. The state is reduced to a key naming the wanted root page; refresh() compares it
 * with m_rootKey and replaces the root only when they differ. Further item pages are pushed on the
 * navigation stack over that root without changing the key. Moves that would lose unsaved input
 * pass through guards, which hand them to the model to be held and run later.
 */
#include "mainwindow/DetailColumn.h"

#include "design/DSSmallPanels.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/NavigationStack.h"
#include "mainwindow/ReferentialItemsListView.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/ScreenBackground.h"
#include "shell/ScreenFactories.h"
#include "shell/UnsavedInputRegistry.h"

#include <QAbstractButton>
#include <QMetaProperty>
#include <QVBoxLayout>

namespace
{
using K = SidebarDestination::Kind;
using B = MainWindowState::Browsed;

// Both point to string literals, so the struct can be copied freely. The title is a source text
// that goes through appText() when the page is made.
struct Placeholder {
    const char* title;
    const char* symbol;
};

// The browsed or selected record of a destination, with the placeholder shown without one.
struct Branch {
    B browsed;
    // Goes into the page key, as in "brand:<id>", and into the screen name "<kind>-detail" for
    // pages made by the factories.
    const char* kind;
    Placeholder none;
};

// Destinations without a browsed record of their own, such as the item list, the search or the
// dashboard, give nullopt, and callers must test for it.
std::optional<Branch> branchOf(K kind)
{
    switch (kind) {
    case K::repairs:
        return Branch { B::repairCase, "repair", { "Sélectionnez un dossier", "wrench.and.screwdriver" } };
    case K::manufacturers:
        return Branch { B::manufacturer, "manufacturer", { "Sélectionnez un fabricant", "building.2" } };
    case K::brands:
        return Branch { B::brand, "brand", { "Sélectionnez une marque", "building.2.crop.circle" } };
    case K::vendors:
        return Branch { B::vendor, "vendor", { "Sélectionnez un vendeur", "storefront" } };
    case K::buyers:
        return Branch { B::buyer, "buyer", { "Sélectionnez un acheteur", "person.2" } };
    case K::tags:
        return Branch { B::tag, "tag", { "Sélectionnez un tag", "tag" } };
    case K::warrantyExtensions:
        return Branch { B::sharedExtension, "contract", { "Sélectionnez un contrat de garantie", "doc.text" } };
    case K::categoriesManagement:
        return Branch { B::category, "category", { "Sélectionnez une catégorie", "square.grid.2x2" } };
    case K::warranties:
        return Branch { B::warranty, "warranty", { "Sélectionnez une garantie", "checkmark.shield" } };
    default:
        return std::nullopt;
    }
}

// Null when no record has this id; callers answer with a placeholder, an empty title or an empty
// list.
template <class T> T* byId(ModelContext* context, const QUuid& id)
{
    const auto found = context->fetch<T>({ [&](const T& r) { return r.id() == id; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

DetailColumn::DetailColumn(AppServices& services, MainWindowModel& window, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_window(window)
    , m_state(&window.state())
    , m_stack(new NavigationStack(this))
{
    setObjectName(MainWindowIds::detailColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    MainWindowState& s = window.state();
    connect(&s, &MainWindowState::destinationChanged, this, &DetailColumn::refresh);
    // A destination that makes the column again drops its pages, the one holding input with them.
    s.setDestinationGuard([this](const MainWindowState::OptionalDestination& next) {
        // Returning true lets the change through. Going from the item list to the search with the
        // editor open passes even with unsaved input, since both destinations give the key
        // "editor" and the page stays.
        if (!m_window.state().editeurModifie() || keyFor(orAll(next)) == m_rootKey)
            return true;
        // The closure repeats the change through the same setter, so it meets this guard again and
        // passes once the input is no longer marked as unsaved.
        m_window.guardNavigation([this, next] { m_window.state().setDestination(next); });
        return false;
    });
    // So does another row of the table whose record the column shows (a page pushed from it).
    s.setBrowsedGuard([this](MainWindowState::Browsed which, const MainWindowState::OptionalId& next) {
        // A change in a table other than the one on show does not touch this column's page and
        // passes freely.
        const auto branch = branchOf(orAll(m_window.state().destination()).kind());
        if (!m_window.state().editeurModifie() || !branch || branch->browsed != which)
            return true;
        m_window.guardNavigation([this, which, next] { m_window.state().setBrowsed(which, next); });
        return false;
    });
    connect(&s, &MainWindowState::selectedItemChanged, this, &DetailColumn::refresh);
    connect(&s, &MainWindowState::flagChanged, this, [this](MainWindowState::Flag f) {
        if (f == MainWindowState::Flag::showingItemEditor)
            refresh();
    });
    connect(&s, &MainWindowState::browsedChanged, this, &DetailColumn::refresh);
    connect(&s, &MainWindowState::dashboardSliceChanged, this, [this] {
        // The key holds just the slice's id, so a slice with the same id and other contents would
        // look unchanged. Clearing the key forces a rebuild.
        m_rootKey.clear();
        refresh();
    });
    connect(&window, &MainWindowModel::countsChanged, this, [this] {
        // A record deleted meanwhile falls back to its placeholder.
        if (wantedKey() != m_rootKey)
            refresh();
    });
    // Input held by any editor of the column counts, a new item's or a stored item's edited in place:
    // the selection guard asks before either is lost.
    if (services.unsavedInput)
        connect(services.unsavedInput, &UnsavedInputRegistry::unsavedInputChanged, this, [this] {
            // Asks about input inside this column, not the whole application, so a draft in
            // another window does not hold this one's navigation.
            m_window.state().setFlag(
                MainWindowState::Flag::editeurModifie, m_services.unsavedInput->hasUnsavedInput(this));
        });
    // Makes the first page from the state as it stands, with no signal needed.
    refresh();
}

DetailColumn::~DetailColumn()
{
    // The state belongs to a model that the window destroys before its child widgets, so it can be
    // gone by now.
    if (m_state)
        m_state->setDestinationGuard({});
}

QString DetailColumn::wantedKey() const
{
    return keyFor(orAll(m_window.state().destination()));
}

QString DetailColumn::keyFor(const SidebarDestination& d) const
{
    // Takes the destination as a parameter so that the guard can work out the key of a place not
    // yet gone to. The rest is read from the present state.
    const MainWindowState& s = m_window.state();
    if (d.isItemList() || d.kind() == K::search) {
        // The editor comes before the selected item, so opening it replaces the item's page while
        // the selection stays.
        if (s.showingItemEditor())
            return QStringLiteral("editor");
        // The item must still exist, not just be selected. The key "item:" thus promises an id in
        // selectedItem(), which makeRoot() and refresh() dereference without a test.
        if (m_window.item(s.selectedItem()))
            return QStringLiteral("item:") + s.selectedItem()->toString();
        return QStringLiteral("placeholder:item");
    }
    switch (d.kind()) {
    case K::dashboard:
        return QStringLiteral("inspector");
    case K::vulnerabilities:
    case K::timeline:
    case K::budget:
        return s.dashboardSlice() ? QStringLiteral("slice:") + s.dashboardSlice()->id
                                  : QStringLiteral("placeholder:slice");
    case K::livret:
        return QStringLiteral("placeholder:livret");
    default:
        break;
    }
    const auto branch = branchOf(d.kind());
    // A destination without a branch gives an empty id too, and both cases end in that
    // destination's own placeholder.
    const auto id = branch ? s.browsed(branch->browsed) : std::nullopt;
    if (!branch || !id)
        return QStringLiteral("placeholder:") + d.storageKey();
    // Only brands, buyers and tags are looked up below. For the other kinds, such as "vendor", an
    // id alone is enough for the key.
    const QString kind = QString::fromLatin1(branch->kind);
    // Records whose page is a list of items must still exist.
    if ((kind == "brand" && !byId<Brand>(m_window.context(), *id))
        || (kind == "buyer" && !byId<Buyer>(m_window.context(), *id))
        || (kind == "tag" && !byId<ItemTag>(m_window.context(), *id)))
        return QStringLiteral("placeholder:") + d.storageKey();
    return kind + u':' + id->toString();
}

void DetailColumn::refresh()
{
    const QString key = wantedKey();
    // Several signals may report one change; after the first the key matches, and the rest cost no
    // rebuild. Pages pushed on the stack also survive a signal that leaves the key as it was.
    if (key == m_rootKey)
        return;
    const QLatin1String item("item:");
    const bool itemToItem = key.startsWith(item) && m_rootKey.startsWith(item);
    // Recorded before the page is built, so that a refresh set off by the building itself finds
    // the key up to date and returns.
    m_rootKey = key;
    // Handing the new id to the present page is tried first; if the page cannot take it, a new
    // root is built.
    if (!itemToItem || !showInRoot(*m_window.state().selectedItem()))
        m_stack->setRoot(makeRoot(key));
}

// From one item to another the root page shows the new item itself: a page is dear to build, and
// the menu waits for the values it publishes.
bool DetailColumn::showInRoot(const QUuid& itemId)
{
    QWidget* root = m_stack->root();
    // The property is found through the meta-object, so the page's class need not be known here. A
    // root without an "itemId" property makes the caller build a page.
    const int property = root ? root->metaObject()->indexOfProperty("itemId") : -1;
    if (property < 0)
        return false;
    // Pages pushed over the previous item are dropped first; they would otherwise cover the new
    // one.
    m_stack->popToRoot();
    return root->metaObject()->property(property).write(root, QVariant::fromValue(itemId));
}

QWidget* DetailColumn::placeholder(const QString& title, const QString& symbol)
{
    auto* view = new EmptyStateView(title, QString(), symbol);
    view->setProperty("placeholderTitle", title);
    // Made without a parent, like the other root pages, and handed to the stack by refresh().
    auto* holder = new QWidget;
    holder->setObjectName(MainWindowIds::placeholder);
    holder->setAccessibleName(title);
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(view);
    return holder;
}

QWidget* DetailColumn::makeRoot(const QString& key)
{
    // The key must have just been taken from the present state: the branches below dereference the
    // optional that their key vouches for.
    MainWindowState& s = m_window.state();
    ScreenFactories& screens = *m_services.screens;
    if (key == QLatin1String("editor")) {
        ScreenFactories::ItemEditorRequest request;
        request.onClose = [this] { m_window.closeItemEditor(); };
        return screens.makeItemEditor(m_services, nullptr, &s, request);
    }
    if (key.startsWith(QLatin1String("item:")))
        return screens.makeItemDetail(m_services, nullptr, &s, *s.selectedItem(), false);
    if (key == QLatin1String("placeholder:item"))
        return placeholder(appText("Sélectionnez un équipement"), QStringLiteral("checkmark.shield"));
    if (key == QLatin1String("inspector"))
        return screens.makeContentColumn(
            QStringLiteral("dashboard-inspector"), appText("Accueil"), m_services, nullptr, &s);
    if (key == QLatin1String("placeholder:slice"))
        return placeholder(appText("Sélectionnez une ligne"), QStringLiteral("list.bullet.rectangle"));
    if (key == QLatin1String("placeholder:livret"))
        return placeholder(appText("Le livret se lit dans la colonne de gauche."), QStringLiteral("book.pages"));
    if (key.startsWith(QLatin1String("slice:"))) {
        // Title and ids are copied into the closures, so the list does not depend on the state
        // still holding this slice. The items are gathered from the live index at each call and
        // come in the index's order, not in that of the ids.
        const DashboardSlice slice = *s.dashboardSlice();
        return listOf([title = slice.title] { return title; },
            [live = &m_window.live(), ids = slice.itemIDs] {
                QList<WarrantyItem*> items;
                for (const ItemFacts& f : live->index().all())
                    if (ids.contains(f.id))
                        items.append(f.item);
                return items;
            },
            QStringLiteral("shippingbox"));
    }
    const SidebarDestination d = orAll(s.destination());
    const auto branch = branchOf(d.kind());
    // A destination with a branch shows its own text and symbol; one without shows its title and
    // no symbol.
    if (key.startsWith(QLatin1String("placeholder:")) || !branch)
        return branch ? placeholder(appText(branch->none.title), QString::fromLatin1(branch->none.symbol))
                      : placeholder(d.title(), QString());
    // Holds a value here: without one keyFor() gives a placeholder key, which has already been
    // answered above.
    const QUuid id = *s.browsed(branch->browsed);
    ModelContext* context = m_window.context();
    // The record's name and items are asked again at each change: looked up by id, never held.
    const auto itemsOf = [context, id]<class Record>(Record*) -> ReferentialItemsListView::Items {
        return [context, id] {
            // A record deleted since gives an empty list instead of a stale pointer.
            Record* record = byId<Record>(context, id);
            return record ? record->items() : QList<WarrantyItem*>();
        };
    };
    // The Record* argument is there to let the compiler deduce the type. Its value is not read,
    // which is why the callers below can pass null pointers.
    const auto titleOf = [context, id]<class Record>(Record*, auto name) -> ReferentialItemsListView::Title {
        return [context, id, name] {
            Record* record = byId<Record>(context, id);
            return record ? name(*record) : QString();
        };
    };
    // Brands, buyers and tags get a list of their items built here. Another kind falls through to
    // the factory, so a vendor asks for "vendor-detail".
    if (d.kind() == K::brands) {
        Brand* brand = nullptr;
        return listOf(titleOf(brand, [](const Brand& r) { return r.name(); }), itemsOf(brand),
            QStringLiteral("building.2.crop.circle"));
    }
    if (d.kind() == K::buyers) {
        Buyer* buyer = nullptr;
        return listOf(
            titleOf(buyer, [](const Buyer& r) { return r.displayName(); }), itemsOf(buyer), QStringLiteral("person.2"));
    }
    if (d.kind() == K::tags) {
        // The title gets a hash sign: a tag named "cuisine" is headed "#cuisine".
        ItemTag* tag = nullptr;
        return listOf(
            titleOf(tag, [](const ItemTag& r) { return u'#' + r.name(); }), itemsOf(tag), QStringLiteral("tag"));
    }
    // The other records' pages belong to their own screens: "<kind>-detail" seams.
    return screens.makeContentColumn(
        QString::fromLatin1(branch->kind) + QStringLiteral("-detail"), d.title(), m_services, nullptr, &s);
}

QWidget* DetailColumn::listOf(
    ReferentialItemsListView::Title title, ReferentialItemsListView::Items items, const QString& symbol)
{
    auto* view = new ReferentialItemsListView(m_services, title, std::move(items), symbol);
    // A chosen item opens on top of the list, so going back returns to it.
    connect(view, &ReferentialItemsListView::itemActivated, this, &DetailColumn::pushItem);
    return view;
}

void DetailColumn::pushItem(const QUuid& id)
{
    // The page stacks a back bar over the item's detail, which takes the remaining height. Neither
    // m_rootKey nor the selected item changes, so the root stays the page the state asks for.
    auto* page = new QWidget;
    followScreenBackground(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DSBackBar(
        QStringLiteral("Retour"), [this] { back(); }, page));
    layout->addWidget(m_services.screens->makeItemDetail(m_services, page, &m_window.state(), id, true), 1);
    m_stack->push(page);
}

void DetailColumn::back()
{
    // The page may hold unsaved input, so the pop goes through the model's guard. It may run
    // later, when the stack is already gone, hence the QPointer.
    m_window.guardNavigation([stack = QPointer<NavigationStack>(m_stack)] {
        if (stack)
            stack->pop();
    });
}

bool DetailColumn::cancelShownEditor()
{
    // Only the top page is searched: an editor lying under a pushed page is not the one shown.
    QWidget* page = m_stack->top();
    auto* cancel = page ? page->findChild<QAbstractButton*>(QLatin1String(ItemEditorIdentifiers::cancel)) : nullptr;
    // False lets the window treat Escape as unused. A button that exists but is hidden counts as
    // no editor.
    if (!cancel || !cancel->isVisible())
        return false;
    // Clicking the editor's own button keeps Escape and the button on one path. The button may be
    // deleted while the move is held, so the pointer is tested before the click.
    m_window.guardNavigation([cancel = QPointer<QAbstractButton>(cancel)] {
        if (cancel)
            cancel->click();
    });
    // True even if the cancelling is held back by a question: the key has been used either way.
    return true;
}
