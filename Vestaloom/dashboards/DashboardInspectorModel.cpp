#include "dashboards/DashboardInspectorModel.h"

#include "dashboards/DashboardInspection.h"
#include "dashboards/DashboardPark.h"
#include "models/MainWindowState.h"
#include "shell/AppServices.h"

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

void DashboardInspectorModel::refresh()
{
    const OptionalSelection selection = DashboardSelections::fromVariant(m_state.dashboardSelection());
    m_title = DashboardInspection::title(selection);
    const DashboardParkReading& park = m_park.figures();
    m_pending = !park.ordered;
    m_items = m_pending ? QList<WarrantyItem*>() : DashboardInspection::listedItems(park, m_park.facts(), selection);
    emit changed();
}
