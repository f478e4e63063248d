// The state of one main window: every setter signals only on a real change, with the old value
// where a reaction needs it.
#pragma once

#include "analytics/DashboardSlice.h"
#include "models/ItemSort.h"
#include "models/SidebarDestination.h"
#include "records/ActiveSavedFilter.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <optional>

// Records are held by `id`, never by pointer. Reactions are connected after set-up, so the
// initial values never count as changes.
class MainWindowState : public QObject
{
    Q_OBJECT
public:
    using OptionalId = std::optional<QUuid>;
    using OptionalDestination = std::optional<SidebarDestination>;

    // The selection of each table and dashboard besides the item list.
    enum class Browsed {
        manufacturer,
        vendor,
        sharedExtension,
        brand,
        buyer,
        tag,
        category,
        warranty,
        repairCase,
    };
    // The sheets, choosers and prompts the window presents.
    enum class Flag {
        showingItemEditor,
        editeurModifie,
        showingManufacturerEditor,
        showingVendorEditor,
        showingSharedExtensionEditor,
        showingRepairEditor,
        showingImporter,
        showingCSVImport,
        showingSaveSearchPrompt,
    };

    explicit MainWindowState(QObject* parent = nullptr);

    const OptionalDestination& destination() const { return m_destination; }
    void setDestination(const OptionalDestination& value);
    // Asked before every change of destination, whoever makes it; false keeps the current one (the
    // guard may make the change itself later).
    void setDestinationGuard(std::function<bool(const OptionalDestination& next)> guard)
    {
        m_destinationGuard = std::move(guard);
    }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& value);
    const QString& globalSearchText() const { return m_globalSearchText; }
    void setGlobalSearchText(const QString& value);
    ItemSort sort() const { return m_sort; }
    void setSort(ItemSort value);
    const OptionalId& selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const OptionalId& value);
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool value);

    bool flag(Flag f) const { return m_flags[int(f)]; }
    void setFlag(Flag f, bool value);
    bool showingItemEditor() const { return flag(Flag::showingItemEditor); }
    bool editeurModifie() const { return flag(Flag::editeurModifie); }

    OptionalId browsed(Browsed b) const { return m_browsed[int(b)]; }
    void setBrowsed(Browsed b, const OptionalId& value);
    // Asked before every change of a table's selection, as the destination guard is.
    void setBrowsedGuard(std::function<bool(Browsed b, const OptionalId& next)> guard)
    {
        m_browsedGuard = std::move(guard);
    }

    // The row chosen in the vulnerability, timeline or budget dashboard.
    const std::optional<DashboardSlice>& dashboardSlice() const { return m_dashboardSlice; }
    void setDashboardSlice(const std::optional<DashboardSlice>& value);
    // What the main dashboard has selected, as the dashboards define it.
    const QVariant& dashboardSelection() const { return m_dashboardSelection; }
    void setDashboardSelection(const QVariant& value);

    const OptionalId& selectionEnAttente() const { return m_selectionEnAttente; }
    void setSelectionEnAttente(const OptionalId& value);
    bool retablitLaSelection() const { return m_retablitLaSelection; }
    void setRetablitLaSelection(bool value) { m_retablitLaSelection = value; }
    const OptionalId& pendingItemDeletion() const { return m_pendingItemDeletion; }
    void setPendingItemDeletion(const OptionalId& value);
    const OptionalId& savedFilterPendingDeletion() const { return m_savedFilterPendingDeletion; }
    void setSavedFilterPendingDeletion(const OptionalId& value);
    const std::optional<QString>& alertMessage() const { return m_alertMessage; }
    void setAlertMessage(const std::optional<QString>& value);
    const QString& savedSearchName() const { return m_savedSearchName; }
    void setSavedSearchName(const QString& value);

    const ActiveSavedFilter& savedFilterState() const { return m_savedFilterState; }
    void activateSavedFilter(const OptionalId& id, const QString& searchText);
    void savedFilterSearchTextChanged(const QString& text);

signals:
    void destinationChanged(const OptionalDestination& previous, const OptionalDestination& current);
    void searchTextChanged(const QString& text);
    void globalSearchTextChanged(const QString& text);
    void sortChanged(ItemSort sort);
    void selectedItemChanged(const OptionalId& previous, const OptionalId& current);
    void sidebarVisibleChanged(bool visible);
    void flagChanged(MainWindowState::Flag flag, bool value);
    void browsedChanged(MainWindowState::Browsed which, const OptionalId& id);
    void dashboardSliceChanged();
    void dashboardSelectionChanged();
    void selectionEnAttenteChanged(const OptionalId& id);
    void pendingItemDeletionChanged(const OptionalId& id);
    void savedFilterPendingDeletionChanged(const OptionalId& id);
    void alertMessageChanged(const std::optional<QString>& message);
    void savedSearchNameChanged(const QString& name);
    void savedFilterStateChanged();

private:
    OptionalDestination m_destination { SidebarDestination::Kind::all };
    std::function<bool(const OptionalDestination&)> m_destinationGuard;
    std::function<bool(Browsed, const OptionalId&)> m_browsedGuard;
    QString m_searchText;
    QString m_globalSearchText;
    ItemSort m_sort = ItemSort::expiration;
    OptionalId m_selectedItem;
    bool m_sidebarVisible = true;
    bool m_flags[9] {};
    OptionalId m_browsed[9];
    std::optional<DashboardSlice> m_dashboardSlice;
    QVariant m_dashboardSelection;
    OptionalId m_selectionEnAttente;
    bool m_retablitLaSelection = false;
    OptionalId m_pendingItemDeletion;
    OptionalId m_savedFilterPendingDeletion;
    std::optional<QString> m_alertMessage;
    QString m_savedSearchName;
    ActiveSavedFilter m_savedFilterState;
};
