/*
 * Runs one main window: menu commands, links, search hits, saved searches and dialogs become
 * changes of its MainWindowState, whose signals in turn store preferences and give the item list
 * new criteria. Navigation that would lose typed input is held in a queue until abandonEditing
 * runs it or continueEditing drops it. A change of destination or search text first settles
 * whether the active saved search still applies, then updates the criteria. Items and counts come
 * from the context's shared LiveItemIndex, and a save that throws is rolled back and reported.
 */
#include "models/MainWindowModel.h"

#include "analytics/GlobalSearchKind.h"
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "logging/Logging.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "models/AppText.h"
#include "models/ItemListModel.h"
#include "models/LiveItemIndex.h"
#include "models/MenuCommandModel.h"
#include "persistence/ModelContext.h"
#include "plans/WidgetDeepLink.h"
#include "records/SavedItemFilterService.h"
#include "shell/ErrorText.h"
#include "text/TextKit.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace
{
const QString sidebarCollapsedKey = QStringLiteral("sidebarCollapsed");

// Turns an id back into its record at the moment of use; a record deleted since gives null, which
// callers must expect.
template <class T> T* firstWithId(ModelContext* context, const QUuid& id)
{
    const auto found = context->fetch<T>({ [&](const T& r) { return r.id() == id; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

MainWindowModel::MainWindowModel(
    ModelContext* context, const Calendar& calendar, UserDefaults* defaults, const QString& sceneKey, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_calendar(calendar)
    , m_defaults(defaults)
    , m_sceneKey(sceneKey)
    , m_live(&LiveItemIndex::of(context, calendar))
    , m_list(std::make_unique<ItemListModel>(m_live))
{
    using S = MainWindowState;
    connect(&m_state, &S::selectedItemChanged, this, &MainWindowModel::guardSelectionChange);
    connect(&m_state, &S::destinationChanged, this, [this](const auto&, const S::OptionalDestination& now) {
        // The scene key prefixes the setting, so windows with different keys keep their own
        // destinations; a window without a key stores none.
        if (m_defaults && !m_sceneKey.isEmpty()) {
            const QString key = m_sceneKey + QStringLiteral("vestaloom.destination");
            if (now)
                m_defaults->set(key, now->storageKey());
            else
                m_defaults->remove(key);
        }
        // The saved search is settled before the criteria are built, because updateCriteria passes
        // the active one to the list.
        reconcileActiveSavedFilter();
        updateCriteria();
    });
    connect(&m_state, &S::searchTextChanged, this, [this] {
        reconcileActiveSavedFilter();
        updateCriteria();
    });
    connect(&m_state, &S::sortChanged, this, &MainWindowModel::updateCriteria);
    connect(&m_state, &S::savedFilterStateChanged, this, &MainWindowModel::updateCriteria);
    connect(&m_state, &S::sidebarVisibleChanged, this, [this](bool visible) {
        // Stored as collapsed, the inverse of the state, so that a missing setting means a visible
        // sidebar.
        if (m_defaults)
            m_defaults->set(sidebarCollapsedKey, !visible);
    });
    connect(m_live, &LiveItemIndex::itemsChanged, this, &MainWindowModel::countsChanged);
    connect(m_live, &LiveItemIndex::recordsChanged, this, [this](const QSet<QString>& entities) {
        // The active saved search may be among the records edited or deleted, so the criteria are
        // built again from the store.
        if (entities.contains(QStringLiteral("SavedItemFilter"))) {
            updateCriteria();
            emit savedFiltersChanged();
        }
        emit countsChanged();
    });
    // Until setFailureReporter replaces it, a failure is only logged, with its text passed through
    // Log::priv.
    m_reporter = [](const QString& description) {
        qCCritical(Log::persistence, "SwiftData operation failed: %s", qUtf8Printable(Log::priv(description)));
    };
}

MainWindowModel::~MainWindowModel() = default;

ModelContext* MainWindowModel::context() const
{
    return m_context;
}

void MainWindowModel::setFailureReporter(std::function<void(const QString&)> reporter)
{
    m_reporter = std::move(reporter);
}

void MainWindowModel::reportFailure(const std::exception& error)
{
    // Rolled back first, so that the change that failed does not stay pending and go out with the
    // next save.
    m_context->rollback();
    m_reporter(errorText(error));
}

// --- Derived values ------------------------------------------------------------------------

SidebarCounts MainWindowModel::counts() const
{
    return m_live->counts();
}

QList<SavedItemFilter*> MainWindowModel::savedFilters() const
{
    QList<SavedItemFilter*> filters = m_context->fetch<SavedItemFilter>();
    // Names that compare equal keep the order in which they were fetched.
    std::stable_sort(filters.begin(), filters.end(), [](const SavedItemFilter* a, const SavedItemFilter* b) {
        return TextKit::localizedStandardCompare(a->name(), b->name()) < 0;
    });
    return filters;
}

SavedItemFilter* MainWindowModel::activeSavedFilter() const
{
    // Null both when no saved search is active and when the active id no longer has a record.
    const auto& id = m_state.savedFilterState().filterID();
    return id ? firstWithId<SavedItemFilter>(m_context, *id) : nullptr;
}

QString MainWindowModel::itemListTitle() const
{
    const auto& destination = m_state.destination();
    if (!destination)
        return ModelsText::appText("Équipements");
    // A category is titled with its stored name; when its record is gone, the destination's own
    // title serves.
    if (destination->kind() == SidebarDestination::Kind::category)
        if (auto* category = firstWithId<EquipmentCategory>(m_context, destination->categoryId()))
            return category->name();
    return destination->title();
}

bool MainWindowModel::hasActiveItems() const
{
    const auto& all = m_live->index().all();
    return std::any_of(all.begin(), all.end(), [](const ItemFacts& f) { return f.active; });
}

WarrantyItem* MainWindowModel::item(const std::optional<QUuid>& id) const
{
    if (!id)
        return nullptr;
    // Only the index is asked, unlike LiveItemIndex::findItem, so an item it does not hold gives
    // null.
    const ItemFacts* f = m_live->index().find(*id);
    return f ? f->item : nullptr;
}

ItemListActions MainWindowModel::itemListActions()
{
    ItemListActions a;
    a.currentSort = m_state.sort();
    a.setSort = [this](ItemSort sort) { m_state.setSort(sort); };
    for (const SavedItemFilter* f : savedFilters())
        a.savedFilters.append({ f->id(), f->name() });
    a.activeSavedFilterID = m_state.savedFilterState().filterID();
    a.applySavedFilter = [this](const std::optional<QUuid>& id) { applySavedFilter(id); };
    a.promptSaveSearch = [this] { m_state.setFlag(MainWindowState::Flag::showingSaveSearchPrompt, true); };
    // The action stays empty without an active saved search. It captures the id and not the
    // record, which may be gone when the action runs, and it only marks the deletion as pending;
    // confirmSavedFilterDeletion carries it out.
    if (const SavedItemFilter* active = activeSavedFilter()) {
        const QUuid id = active->id();
        a.deleteActiveSavedFilter = [this, id] { m_state.setSavedFilterPendingDeletion(id); };
    }
    // No item can be deleted from the menu while the item editor is shown. As above, the action
    // only asks: confirmItemDeletion does the work.
    if (const auto selected = m_state.selectedItem(); selected && !m_state.showingItemEditor()) {
        const QUuid id = *selected;
        a.deleteSelectedItem = [this, id] { m_state.setPendingItemDeletion(id); };
    }
    return a;
}

std::optional<ItemListActions> MainWindowModel::publishedItemListActions()
{
    if (!orAll(m_state.destination()).isItemList())
        return std::nullopt;
    return itemListActions();
}

SidebarVisibilityAction MainWindowModel::sidebarVisibilityAction()
{
    // The visibility is the value at the time of publishing, while the action reads the state
    // again when it runs.
    return { m_state.sidebarVisible(), [this] { toggleSidebar(); } };
}

// --- Selection guard and dialogs --------------------------------------------------------------

void MainWindowModel::guardSelectionChange(const std::optional<QUuid>& previous, const std::optional<QUuid>& current)
{
    // Putting the previous selection back in the branch below signals a change that enters this
    // method again; the flag marks that inner call, which must neither hold nor close anything.
    if (m_state.retablitLaSelection()) {
        m_state.setRetablitLaSelection(false);
        return;
    }
    if (!current)
        return;
    // The input of a new item's editor or of a stored item's edited on its page: either is lost
    // with the selection.
    if (m_state.editeurModifie()) {
        // Put the previous selection back; the change this causes is the guard's own.
        m_state.setRetablitLaSelection(true);
        m_state.setSelectedItem(previous);
        // Lowered here as well, in case putting the selection back signalled nothing; a flag left
        // up would let the next real change through unguarded.
        m_state.setRetablitLaSelection(false);
        m_state.setSelectionEnAttente(current);
        const QUuid id = *current;
        // With item A being edited and B chosen, A is selected again and the choice of B waits in
        // the queue. When abandonEditing replays it, editeurModifie is down, so the guard lets B
        // through and closes the editor.
        holdNavigation([this, id] { m_state.setSelectedItem(id); });
        return;
    }
    m_state.setFlag(MainWindowState::Flag::showingItemEditor, false);
}

void MainWindowModel::guardNavigation(std::function<void()> go)
{
    if (m_state.editeurModifie())
        holdNavigation(std::move(go));
    else
        go();
}

void MainWindowModel::holdNavigation(std::function<void()> go)
{
    // Held navigations add up and are replayed in the order they came.
    m_navigationEnAttente.append(std::move(go));
    emit navigationHeld();
}

void MainWindowModel::abandonEditing()
{
    // The queue is emptied before anything runs, so that a navigation held during the replay waits
    // for the next decision and does not disturb the loop.
    const QList<std::function<void()>> held = std::exchange(m_navigationEnAttente, {});
    m_state.setSelectionEnAttente(std::nullopt);
    m_state.setFlag(MainWindowState::Flag::showingItemEditor, false);
    // This flag has to be down before the replay, or the guard would hold the same navigations
    // again.
    m_state.setFlag(MainWindowState::Flag::editeurModifie, false);
    for (const auto& go : held)
        go();
}

void MainWindowModel::continueEditing()
{
    // The held navigations are dropped for good; the selection was already put back when they were
    // held.
    m_navigationEnAttente.clear();
    m_state.setSelectionEnAttente(std::nullopt);
}

void MainWindowModel::confirmItemDeletion()
{
    const auto pending = m_state.pendingItemDeletion();
    if (pending) {
        // The selection is cleared while the item still exists, so that the window does not keep a
        // deleted item selected.
        if (m_state.selectedItem() == pending)
            m_state.setSelectedItem(std::nullopt);
        // An item that has left the index meanwhile needs no deletion; the request is still
        // cleared at the end.
        if (WarrantyItem* target = item(pending)) {
            try {
                m_context->remove(target);
                m_context->save();
            } catch (const std::exception& error) {
                reportFailure(error);
            }
        }
    }
    m_state.setPendingItemDeletion(std::nullopt);
}

void MainWindowModel::startNewItem()
{
    const bool listShown = m_state.destination() && m_state.destination()->isItemList();
    if (listShown && m_state.showingItemEditor())
        return; // already there, with whatever was typed
    // The new editor takes the place of any other, a stored item's edited on its page included.
    guardNavigation([this] {
        // An item list already shown stays as it is, so the editor opens within the current
        // category or status.
        if (!m_state.destination() || !m_state.destination()->isItemList())
            m_state.setDestination(SidebarDestination::Kind::all);
        m_state.setFlag(MainWindowState::Flag::showingItemEditor, true);
    });
}

void MainWindowModel::closeItemEditor()
{
    m_state.setFlag(MainWindowState::Flag::showingItemEditor, false);
    // Lowered together with the editor, so that later navigation is not held for input that no
    // longer exists.
    m_state.setFlag(MainWindowState::Flag::editeurModifie, false);
}

// --- Menu commands, links, navigation -----------------------------------------------------------

void MainWindowModel::handleMenuCommand(const QString& name)
{
    using F = MainWindowState::Flag;
    using K = SidebarDestination::Kind;
    // A name that matches none of the branches does nothing.
    if (name == MenuCommandNames::newItem) {
        startNewItem();
    } else if (name == MenuCommandNames::newManufacturer || name == MenuCommandNames::newVendor) {
        // Their table takes the place of the editor: its sheet opens once the editor may go.
        const bool manufacturer = name == MenuCommandNames::newManufacturer;
        // The choice is captured by value, since the closure may run long after this method has
        // returned.
        guardNavigation([this, manufacturer] {
            m_state.setDestination(manufacturer ? K::manufacturers : K::vendors);
            m_state.setFlag(manufacturer ? F::showingManufacturerEditor : F::showingVendorEditor, true);
        });
    } else if (name == MenuCommandNames::printItems) {
        emit printRequested();
    } else if (name == MenuCommandNames::importData) {
        m_state.setFlag(F::showingImporter, true);
    } else if (name == MenuCommandNames::importCSV) {
        m_state.setFlag(F::showingCSVImport, true);
    } else if (name == MenuCommandNames::exportJSON) {
        emit exportJSONRequested();
    } else if (name == MenuCommandNames::exportCSV) {
        emit exportCSVRequested();
    } else if (name == MenuCommandNames::refreshNotifications) {
        // Missing defaults or a missing setting count as notifications turned off.
        const bool enabled
            = m_defaults && m_defaults->boolValue(QStringLiteral("notificationsEnabled")).value_or(false);
        if (!enabled)
            m_state.setAlertMessage(ModelsText::appText("Les notifications sont désactivées dans les réglages."));
        else
            emit refreshNotificationsRequested();
    } else if (name == MenuCommandNames::showLivret) {
        m_state.setDestination(K::livret);
    }
}

void MainWindowModel::handleDeepLink(const QString& urlText)
{
    const auto link = WidgetDeepLink::fromUrl(urlText);
    if (!link)
        return;
    // Cleared before the destination changes, so that the old item does not stay selected when the
    // link leads to a list without an item.
    m_state.setSelectedItem(std::nullopt);
    if (link->kind() == WidgetDeepLink::Kind::expiring) {
        m_state.setDestination(SidebarDestination::Kind::expiring);
        return;
    }
    // A link to an item the index does not hold falls back to the expiring list.
    const ItemFacts* f = m_live->index().find(link->itemId());
    if (!f) {
        m_state.setDestination(SidebarDestination::Kind::expiring);
        return;
    }
    // An item out of the park is listed under "Sortis du parc" only, so it is shown there.
    m_state.setDestination(f->active ? SidebarDestination::Kind::all : SidebarDestination::Kind::retired);
    // Selected last, once the destination that lists the item is in place.
    m_state.setSelectedItem(f->id);
}

void MainWindowModel::restoreNavigationState()
{
    const bool collapsed = m_defaults && m_defaults->boolValue(sidebarCollapsedKey).value_or(false);
    m_state.setSidebarVisible(!collapsed);
    if (!m_defaults || m_sceneKey.isEmpty())
        return;
    // A stored key that cannot be read as a destination leaves the current one unchanged.
    if (const auto key = m_defaults->stringValue(m_sceneKey + QStringLiteral("vestaloom.destination")))
        if (const auto destination = SidebarDestination::fromStorageKey(*key))
            m_state.setDestination(*destination);
}

void MainWindowModel::toggleSidebar()
{
    m_state.setSidebarVisible(!m_state.sidebarVisible());
}

void MainWindowModel::openSearchHit(GlobalSearchKind kind, const QUuid& id)
{
    using B = MainWindowState::Browsed;
    using K = SidebarDestination::Kind;
    // Shared by every kind of reference record; a record that no longer exists leaves the window
    // where it is.
    const auto open = [&](auto* record, K destination, B browsed) {
        if (!record)
            return;
        m_state.setDestination(destination);
        m_state.setBrowsed(browsed, id);
    };
    switch (kind) {
    case GlobalSearchKind::item:
        // A hit whose item is gone clears the selection, so that the previous item is not taken
        // for the result. The destination does not change.
        m_state.setSelectedItem(item(id) ? std::optional<QUuid>(id) : std::nullopt);
        break;
    case GlobalSearchKind::manufacturer:
        open(firstWithId<Manufacturer>(m_context, id), K::manufacturers, B::manufacturer);
        break;
    case GlobalSearchKind::brand:
        open(firstWithId<Brand>(m_context, id), K::brands, B::brand);
        break;
    case GlobalSearchKind::vendor:
        open(firstWithId<Vendor>(m_context, id), K::vendors, B::vendor);
        break;
    case GlobalSearchKind::buyer:
        open(firstWithId<Buyer>(m_context, id), K::buyers, B::buyer);
        break;
    case GlobalSearchKind::tag:
        open(firstWithId<ItemTag>(m_context, id), K::tags, B::tag);
        break;
    case GlobalSearchKind::contract:
        open(firstWithId<SharedWarrantyExtension>(m_context, id), K::warrantyExtensions, B::sharedExtension);
        break;
    }
}

// --- Saved searches -------------------------------------------------------------------------------

SidebarDestination MainWindowModel::scopeOf(const SavedItemFilter& filter)
{
    // A category wins over a status: a search holding both a category and the expired status opens
    // the category.
    if (const auto category = filter.categoryID())
        return SidebarDestination::category(*category);
    // No status reads as valid, and valid leads to all items, not to a list of valid ones.
    switch (filter.status().value_or(WarrantyStatus::valid)) {
    case WarrantyStatus::valid:
        return SidebarDestination::Kind::all;
    case WarrantyStatus::expiringSoon:
        return SidebarDestination::Kind::expiring;
    case WarrantyStatus::expired:
        return SidebarDestination::Kind::expired;
    case WarrantyStatus::renewalRequired:
        return SidebarDestination::Kind::renewal;
    }
    return SidebarDestination::Kind::all;
}

std::unique_ptr<SavedItemFilter> MainWindowModel::makeSavedFilter(const QString& name) const
{
    using K = SidebarDestination::Kind;
    const SidebarDestination destination = orAll(m_state.destination());
    std::optional<WarrantyStatus> status;
    // At most one of status and category is filled, which scopeOf turns back into the same
    // destination. Any destination not named here leaves both empty, and scopeOf reads that as all
    // items.
    if (destination.kind() == K::expiring)
        status = WarrantyStatus::expiringSoon;
    else if (destination.kind() == K::expired)
        status = WarrantyStatus::expired;
    else if (destination.kind() == K::renewal)
        status = WarrantyStatus::renewalRequired;
    std::optional<QUuid> category;
    if (destination.kind() == K::category)
        category = destination.categoryId();
    const QDateTime createdAt = VestaloomClock::now();
    const QDateTime updatedAt = VestaloomClock::now();
    return std::make_unique<SavedItemFilter>(QUuid::createUuid(), name, m_state.searchText(), status, category,
        std::nullopt, std::nullopt, QList<QUuid>(), std::nullopt, ItemSorts::toSavedSort(m_state.sort()), createdAt,
        updatedAt);
}

void MainWindowModel::saveCurrentSearch()
{
    auto filter = makeSavedFilter(m_state.savedSearchName().trimmed());
    try {
        // Validated before insertion, so a refused search never enters the context; the typed name
        // stays in the state.
        SavedItemFilterService::validate(*filter);
    } catch (const std::exception&) {
        return;
    }
    // Ownership goes to the context here; the returned pointer serves from now on.
    SavedItemFilter* inserted = m_context->insert(std::move(filter));
    try {
        m_context->save();
    } catch (const std::exception& error) {
        reportFailure(error);
        return;
    }
    // Applied only once saved. The typed name is cleared last, so after a failed save it is still
    // there to try again.
    applySavedFilter(inserted);
    m_state.setSavedSearchName(QString());
}

void MainWindowModel::applySavedFilter(const std::optional<QUuid>& id)
{
    applySavedFilter(id ? firstWithId<SavedItemFilter>(m_context, *id) : nullptr);
}

void MainWindowModel::applySavedFilter(SavedItemFilter* filter)
{
    if (!filter) {
        m_state.activateSavedFilter(std::nullopt, QString());
        return;
    }
    // Made active before the text and scope change, so that the criteria those changes bring about
    // already include it.
    m_state.activateSavedFilter(filter->id(), filter->searchText());
    {
        // The text and the scope are the saved search's own only once both are set: checked in
        // between, either one would end the search as it starts.
        const QScopedValueRollback applying(m_applyingSavedFilter, true);
        m_state.setSearchText(filter->searchText());
        m_state.setDestination(scopeOf(*filter));
    }
    // The check suspended in the block above is made once here, with the text and scope both in
    // place.
    reconcileActiveSavedFilter();
    // A saved search ordered by title has no list order, so the window keeps the one it has.
    if (const auto sort = ItemSorts::fromSavedSort(filter->sort()))
        m_state.setSort(*sort);
    // Called outright, since the steps above may have found every value already set and changed
    // nothing.
    updateCriteria();
}

void MainWindowModel::deleteSavedFilter(SavedItemFilter* filter)
{
    if (!filter)
        return;
    // Deactivated before removal, so that the state does not go on naming a deleted record. If the
    // save fails, the record returns with the rollback but stays inactive.
    if (m_state.savedFilterState().filterID() == filter->id())
        m_state.activateSavedFilter(std::nullopt, QString());
    try {
        m_context->remove(filter);
        m_context->save();
    } catch (const std::exception& error) {
        reportFailure(error);
    }
}

void MainWindowModel::confirmSavedFilterDeletion()
{
    // Looked up only on confirmation; if the record is gone by then, deleteSavedFilter gets null
    // and does nothing.
    if (const auto id = m_state.savedFilterPendingDeletion())
        deleteSavedFilter(firstWithId<SavedItemFilter>(m_context, *id));
    m_state.setSavedFilterPendingDeletion(std::nullopt);
}

void MainWindowModel::removeActiveSavedSearch()
{
    m_state.activateSavedFilter(std::nullopt, QString());
}

void MainWindowModel::reconcileActiveSavedFilter()
{
    // While a saved search is being applied, none counts as active here, so half-set values cannot
    // end it.
    const SavedItemFilter* active = m_applyingSavedFilter ? nullptr : activeSavedFilter();
    if (!active)
        return;
    // Within the search's own scope, the state is told the new text. Elsewhere the search ends:
    // one saved for expired items is deactivated when the window moves to all items.
    if (scopeOf(*active) == orAll(m_state.destination()))
        m_state.savedFilterSearchTextChanged(m_state.searchText());
    else
        m_state.activateSavedFilter(std::nullopt, QString());
}

void MainWindowModel::updateCriteria()
{
    // Built afresh from the state each time, so the order in which its signals arrive leaves no
    // old value behind.
    ItemListCriteria c;
    c.destination = m_state.destination();
    c.searchText = m_state.searchText();
    c.sort = m_state.sort();
    c.activeSavedFilter = activeSavedFilter();
    m_list->setCriteria(c);
}

// --- Keys of the launch passes --------------------------------------------------------------------

QString MainWindowModel::spotlightSignature() const
{
    QString key;
    // Follows the index's order and holds the id, title and status of each item, so a change in
    // any of these gives another key.
    for (const ItemFacts& f : m_live->index().all())
        key += TextKit::uuidText(f.id) + u'-' + f.title + u'-' + rawValue(f.status);
    return key;
}

QString MainWindowModel::scheduleSignature(const WarrantyItem& item, const Calendar& calendar)
{
    const double seconds = double(item.effectiveExpirationDate(calendar).toMSecsSinceEpoch()) / 1000.0;
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    // A whole number gets a decimal: 2000 ms gives "2" and then "2.0", while 1500 ms gives "1.5"
    // and stays. The test for n keeps the suffix off "inf" and "nan".
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    QStringList leads;
    for (qint64 days : item.alertLeadDays())
        leads.append(QString::number(days));
    // With lead days 30 and 7, the text ends in "-2.0-30,7"; without any, it ends in the hyphen.
    return TextKit::uuidText(item.id()) + u'-' + text + u'-' + leads.join(u',');
}

QString MainWindowModel::calendarSignature() const
{
    QString key;
    // The dates and lead days are read from the live items, not from the facts, so each entry's
    // item has to exist.
    for (const ItemFacts& f : m_live->index().all())
        key += scheduleSignature(*f.item, m_calendar);
    return key;
}
