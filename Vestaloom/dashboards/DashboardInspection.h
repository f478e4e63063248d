// What the dashboard inspector lists for a selection, and the title it shows.
#pragma once

#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardSelection.h"

#include <QList>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

namespace DashboardInspection
{

// "Points d’attention" without a selection, else the name of what is selected.
QString title(const OptionalSelection& selection);

// The items that match, earliest effective expiry first (equal dates by title, then identifier): a
// filter of the reading's ordered items. Without a selection: every item whose status is not
// valid. Only the replacement window keeps to active items (through the forecasts); the others
// list sold, given and discarded ones too. `facts` is the index the reading was read from.
QList<VestaloomSchemaV5::WarrantyItem*> listedItems(
    const DashboardParkReading& park, const ItemFactsIndex& facts, const OptionalSelection& selection);

} // namespace DashboardInspection
