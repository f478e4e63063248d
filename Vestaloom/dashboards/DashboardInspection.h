// What the dashboard inspector lists for a selection, and the title it shows.
#pragma once

#include "calendar/Calendar.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardSelection.h"

#include <QDateTime>
#include <QList>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

namespace DashboardInspection
{

// "Points d’attention" without a selection, else the name of what is selected.
QString title(const OptionalSelection& selection);

// The items that match, earliest effective expiry first (equal dates by title, then identifier).
// Without a selection: every item whose status is not valid. Only the replacement window keeps
// to active items (through the forecasts); the others list sold, given and discarded ones too.
QList<VestaloomSchemaV5::WarrantyItem*> listedItems(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const OptionalSelection& selection, const QDateTime& now, const Calendar& calendar);
// The same from a reading of the park: a filter of its ordered items.
QList<VestaloomSchemaV5::WarrantyItem*> listedItems(
    const DashboardParkReading& park, const OptionalSelection& selection, const Calendar& calendar);

} // namespace DashboardInspection
