// The main window without its widgets: state, derived values and every operation the sidebar,
// the list, the toolbar, the menu commands, the links and the saved searches run.
#pragma once

#include "models/ItemListFilter.h"
#include "models/ListActions.h"
#include "models/MainWindowState.h"

#include <QObject>
#include <QUrl>
#include <functional>

class ItemListModel;
class LiveItemIndex;
class SavedItemFilter;
class UserDefaults;
enum class GlobalSearchKind;

class MainWindowModel : public QObject
{
    Q_OBJECT
public:
    // `defaults` keeps the sidebar's visibility across launches and, under `sceneKey`, this
    // window's destination; both may be absent in tests.
    MainWindowModel(ModelContext* context, const Calendar& calendar, UserDefaults* defaults = nullptr,
        const QString& sceneKey = QString(), QObject* parent = nullptr);
    ~MainWindowModel() override;

    MainWindowState& state() { return m_state; }
    const MainWindowState& state() const { return m_state; }
    LiveItemIndex& live() { return *m_live; }
    ItemListModel& itemList() { return *m_list; }
    ModelContext* context() const;
    const Calendar& calendar() const { return m_calendar; }

    // A failed save or delete: the window's one failure path (logged, rolled back, told).
    void setFailureReporter(std::function<void(const QString& description)> reporter);

    // --- Derived values --------------------------------------------------------------------
    SidebarCounts counts() const;
    QList<SavedItemFilter*> savedFilters() const; // by name
    SavedItemFilter* activeSavedFilter() const;
    QString itemListTitle() const;
    bool hasActiveItems() const;
    WarrantyItem* item(const std::optional<QUuid>& id) const;
    ItemListActions itemListActions(); // empty setSort when none is published
    std::optional<ItemListActions> publishedItemListActions();
    SidebarVisibilityAction sidebarVisibilityAction();

    // --- Selection guard and dialogs -------------------------------------------------------
    // Every way out of an editor that holds unsaved input (another item, another destination,
    // "Retour", Escape) comes here: while it holds some, `go` waits for the answer to "Abandonner la
    // saisie en cours ?"; otherwise it runs at once.
    void guardNavigation(std::function<void()> go);
    bool navigationEnAttente() const { return !m_navigationEnAttente.isEmpty(); }
    // "Abandonner": the editor's input is dropped and the navigations held run, in their order.
    void abandonEditing();
    // "Continuer la saisie": the navigations held are dropped; the window stays as it was.
    void continueEditing();
    void confirmItemDeletion();
    void cancelItemDeletion() { m_state.setPendingItemDeletion(std::nullopt); }
    void startNewItem();
    void closeItemEditor();

    // --- Menu commands, links, navigation ---------------------------------------------------
    // One of the ten menu notification names; the ones that need services are signalled.
    void handleMenuCommand(const QString& name);
    void handleDeepLink(const QString& urlText);
    void restoreNavigationState();
    void toggleSidebar();
    void openSearchHit(GlobalSearchKind kind, const QUuid& objectId);

    // --- Saved searches ----------------------------------------------------------------------
    std::unique_ptr<SavedItemFilter> makeSavedFilter(const QString& name) const;
    void saveCurrentSearch();
    void applySavedFilter(const std::optional<QUuid>& id);
    void applySavedFilter(SavedItemFilter* filter);
    void deleteSavedFilter(SavedItemFilter* filter);
    void confirmSavedFilterDeletion();
    void removeActiveSavedSearch();
    void reconcileActiveSavedFilter();
    static SidebarDestination scopeOf(const SavedItemFilter& filter);

    // --- Keys of the launch passes ----------------------------------------------------------
    QString spotlightSignature() const;
    QString calendarSignature() const;
    static QString scheduleSignature(const WarrantyItem& item, const Calendar& calendar);

signals:
    // Work the widgets or services carry out: printing, exports, the notification refresh.
    void printRequested();
    void exportJSONRequested();
    void exportCSVRequested();
    void refreshNotificationsRequested();
    // The list's criteria or the counts may have changed.
    void countsChanged();
    void savedFiltersChanged();
    // A navigation waits for the answer to "Abandonner la saisie en cours ?".
    void navigationHeld();

private:
    void guardSelectionChange(const std::optional<QUuid>& previous, const std::optional<QUuid>& current);
    void holdNavigation(std::function<void()> go);
    void updateCriteria();
    void reportFailure(const std::exception& error);

    ModelContext* m_context;
    Calendar m_calendar;
    UserDefaults* m_defaults;
    QString m_sceneKey;
    MainWindowState m_state;
    LiveItemIndex* m_live; // the context's
    std::unique_ptr<ItemListModel> m_list;
    std::function<void(const QString&)> m_reporter;
    bool m_applyingSavedFilter = false;
    QList<std::function<void()>> m_navigationEnAttente;
};
