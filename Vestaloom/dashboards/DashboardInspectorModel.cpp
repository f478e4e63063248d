/*
 * Keeps the inspector's title and items in step with the window's selection and the shared park. A
 * change of selection, a store change or the arrival of the park's order each lead to refresh(),
 * which reads everything again and emits changed(). The last filtered list is kept on the park
 * rather than in the model, so it outlives an inspector and can be filled ahead by prepare().
 */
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
    // The order arrives without a changed() from the park, so this connection is what ends the
    // pending state.
    connect(&m_park, &DashboardPark::ordered, this, &DashboardInspectorModel::refresh);
    refresh();
}

bool DashboardInspectorModel::canReset() const
{
    return DashboardSelections::fromVariant(m_state.dashboardSelection()).has_value();
}

void DashboardInspectorModel::reset()
{
    // An invalid variant means no selection. The title and items are not touched here: they follow
    // through dashboardSelectionChanged.
    m_state.setDashboardSelection(QVariant());
}

namespace
{
// The last list worked out, with the park's generation and the selection it was for: an inspector
// made again (a return to the dashboard) lists it without filtering the park again.
struct ListedItems {
    // Empty until the first list is made: the park's generation starts at 0, so a plain 0 here
    // would pass for a list already worked out.
    std::optional<quint64> generation;
    OptionalSelection selection;
    QList<WarrantyItem*> items;

    // The items of `selection` at the park's generation, from its ordered reading.
    const QList<WarrantyItem*>& of(
        DashboardPark& park, const DashboardParkReading& reading, const OptionalSelection& wanted)
    {
        // The reading must be ordered. The order's arrival does not change the generation, so a
        // list filtered from an unordered reading would be kept and returned afterwards. One list
        // is held at a time, and another selection replaces it.
        if (generation != park.generation() || selection != wanted) {
            items = DashboardInspection::listedItems(reading, park.facts(), wanted);
            generation = park.generation();
            selection = wanted;
        }
        return items;
    }

    static ListedItems& in(DashboardPark& park) { return park.kept<ListedItems>(QStringLiteral("inspector-items")); }
};
} // namespace

void DashboardInspectorModel::prepare(AppServices& services)
{
    if (!services.context)
        return;
    // No owner is needed because the context, checked above, becomes the park's parent.
    DashboardPark& park = DashboardPark::of(services, nullptr);
    const auto list = [&park] {
        const DashboardParkReading& reading = park.figures();
        if (reading.ordered)
            ListedItems::in(park).of(park, reading, std::nullopt);
    };
    // Otherwise the list waits for the order, once. The park is also the receiver, so the
    // connection ends with it and the captured reference cannot outlive it.
    if (park.figures().ordered)
        list();
    else
        QObject::connect(&park, &DashboardPark::ordered, &park, list, Qt::SingleShotConnection);
}

void DashboardInspectorModel::refresh()
{
    const OptionalSelection selection = DashboardSelections::fromVariant(m_state.dashboardSelection());
    m_title = DashboardInspection::title(selection);
    // Read before the kept list is asked for: figures() may notice a new day and raise the
    // generation that the list is compared with.
    const DashboardParkReading& park = m_park.figures();
    m_pending = !park.ordered;
    m_items = m_pending ? QList<WarrantyItem*>() : ListedItems::in(m_park).of(m_park, park, selection);
    emit changed();
}
