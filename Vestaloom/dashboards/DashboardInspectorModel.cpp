#include "dashboards/DashboardInspectorModel.h"

#include "dashboards/DashboardInspection.h"
#include "models/MainWindowState.h"
#include "shell/AppServices.h"

using VestaloomSchemaV5::WarrantyItem;

DashboardInspectorModel::DashboardInspectorModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_park(DashboardPark::of(services, this))
{
    connect(&state, &MainWindowState::dashboardSelectionChanged, this, &DashboardInspectorModel::refresh);
    connect(&m_park, &DashboardPark::changed, this, &DashboardInspectorModel::refresh);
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
    m_items = DashboardInspection::listedItems(m_park.reading(), selection, m_services.calendar);
    emit changed();
}
