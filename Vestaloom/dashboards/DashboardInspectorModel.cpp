#include "dashboards/DashboardInspectorModel.h"

#include "dashboards/DashboardInspection.h"
#include "dashboards/StoreWatch.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

using VestaloomSchemaV5::WarrantyItem;

DashboardInspectorModel::DashboardInspectorModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
    connect(&state, &MainWindowState::dashboardSelectionChanged, this, &DashboardInspectorModel::refresh);
    StoreWatch::onChange(services.context, StoreWatch::Scope::items, this, [this] { refresh(); });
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
    const QList<WarrantyItem*> all
        = m_services.context ? m_services.context->fetch<WarrantyItem>() : QList<WarrantyItem*> {};
    m_title = DashboardInspection::title(selection);
    m_items = DashboardInspection::listedItems(all, selection, m_services.now(), m_services.calendar);
    emit changed();
}
