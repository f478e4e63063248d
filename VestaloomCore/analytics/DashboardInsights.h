// The dashboard analyses: vulnerability groups, the monthly timeline of warranty events, the coverage budget.
#pragma once

#include "analytics/BudgetSummary.h"
#include "analytics/TimelineEvent.h"
#include "analytics/VulnerabilityGroup.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <vector>

struct ItemFacts;

namespace VestaloomSchemaV5
{
class SharedWarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Pure functions of the records, a date and a calendar; nothing is written and the clock is not
// read. Only active items (not sold, given or discarded) are looked at; shared contracts are
// taken as given. Equal dates keep the order in which the results were built.
namespace DashboardInsights
{

// Always the five groups, in the order of VulnerabilityKind, empty ones included.
QList<VulnerabilityGroup> vulnerabilities(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

// Warranty ends and extension renewals of the active items, then contract ends, each at or after
// `from`, ascending by date.
QList<TimelineEvent> events(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& sharedExtensions, const QDateTime& from);

// `monthCount` calendar months from the month of `from`, each with its events; empty months
// are kept, a month the calendar cannot compute is left out.
QList<TimelineMonth> timeline(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& sharedExtensions, int monthCount, const QDateTime& from,
    const Calendar& calendar);

// Purchase prices by purchase year, covered (status not expired at `now`) or not.
BudgetSummary budget(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

// The same analyses from kept facts, in the facts' order: the same answers as from their items.
QList<VulnerabilityGroup> vulnerabilitiesFromFacts(
    const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar);
BudgetSummary budgetFromFacts(const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar);

} // namespace DashboardInsights
