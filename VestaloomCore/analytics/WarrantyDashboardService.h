// Counts and sums the whole list of items into one dashboard snapshot.
#pragma once

#include "analytics/WarrantyDashboardSnapshot.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <vector>

struct ItemFacts;

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

namespace WarrantyDashboardService
{

// Every item given counts, sold and discarded ones included.
WarrantyDashboardSnapshot snapshot(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

// The same snapshot from kept facts.
WarrantyDashboardSnapshot snapshotFromFacts(
    const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar);

} // namespace WarrantyDashboardService
