#include "dashboards/DashboardInspectorModel.h"

#include "dashboards/DashboardInspection.h"
#include "dashboards/DashboardPark.h"
#include "models/MainWindowState.h"
#include "shell/AppServices.h"

#include <optional>

using VestaloomSchemaV5::WarrantyItem;

DashboardInspectorModel::DashboardInspectorModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_park(DashboardPark::of(services, this))
{
    connect(&state, &MainWindowState::dashboardSelectionChanged, this, &DashboardInspectorModel::refresh);
    connect(&m_park, &DashboardPark::changed, this, &DashboardInspectorModel::refresh);
    connect(&m_park, &DashboardPark::ordered, this, &DashboardInspectorModel::refresh);
    refresh();
}

bool DashboardInspectorModel::canReset() const
{
    return DashboardSelections::fromVariant(m_state.dashboardSelection()).has_value();
}

void DashboardInspectorModel::reset()
{
    m_state.setDashboardSelection(QVariant());
}

namespace
{
// The last list worked out, with the park's generation and the selection it was for: an inspector
// made again (a return to the dashboard) lists it without filtering the park again.
struct ListedItems {
    std::optional<quint64> generation;
    OptionalSelection selection;
    QList<WarrantyItem*> items;
};
} // namespace

void DashboardInspectorModel::refresh()
{
    const OptionalSelection selection = DashboardSelections::fromVariant(m_state.dashboardSelection());
    m_title = DashboardInspection::title(selection);
    const DashboardParkReading& park = m_park.figures();
    m_pending = !park.ordered;
    if (m_pending) {
        m_items.clear();
    } else {
        ListedItems& listed = m_park.kept<ListedItems>(QStringLiteral("inspector-items"));
        if (listed.generation != m_park.generation() || listed.selection != selection) {
            listed.items = DashboardInspection::listedItems(park, m_park.facts(), selection);
            listed.generation = m_park.generation();
            listed.selection = selection;
        }
        m_items = listed.items;
    }
    emit changed();
}
