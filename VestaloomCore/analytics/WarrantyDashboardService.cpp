// Counts and sums the whole list of items into one dashboard snapshot.
#include "analytics/WarrantyDashboardService.h"

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyEvaluator.h"
#include "model/WarrantyItem.h"

namespace WarrantyDashboardService
{

namespace
{

// Adds one item to a snapshot. Both public functions call it for each item, so records and kept
// facts go through the same sums; they differ only in where the cost, days and renewal status come
// from. Each pass builds its evaluator or rule once, for one date and calendar.
void count(WarrantyDashboardSnapshot& result, double cost, qint64 days, bool renewalRequired)
{
    result.portfolioValue += cost;
    if (days < 0) {
        ++result.expiredItems;
    } else {
        ++result.activeItems;
        result.coveredValue += cost;
        // With 5 days left an item adds to all three windows, with 30 to the last two.
        result.expiringWithin7Days += days <= 7 ? 1 : 0;
        result.expiringWithin30Days += days <= 30 ? 1 : 0;
        result.expiringWithin90Days += days <= 90 ? 1 : 0;
    }
    // Tested outside the branch above: an expired item with a renewal due counts in both totals.
    if (renewalRequired)
        ++result.renewalsRequired;
}

} // namespace

WarrantyDashboardSnapshot snapshot(const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    WarrantyDashboardSnapshot result;
    result.totalItems = items.size();
    WarrantyEvaluator evaluator(now, calendar);
    for (const WarrantyItem* item : items) {
        // Worked out once and handed to both calls below, since finding it walks the item's
        // related lists.
        const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
        count(result, item->totalCost(), evaluator.daysRemaining(expiry),
            evaluator.status(*item, expiry) == WarrantyStatus::renewalRequired);
    }
    return result;
}

WarrantyDashboardSnapshot snapshotFromFacts(
    const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar)
{
    WarrantyDashboardSnapshot result;
    result.totalItems = qsizetype(facts.size());
    ItemStatusRule rule(now, calendar);
    for (const ItemFacts& f : facts)
        count(result, f.totalCost, rule.daysRemaining(f), rule.status(f) == WarrantyStatus::renewalRequired);
    return result;
}

} // namespace WarrantyDashboardService
