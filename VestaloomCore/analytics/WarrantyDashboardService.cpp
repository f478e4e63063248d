// Counts and sums the whole list of items into one dashboard snapshot.
#include "analytics/WarrantyDashboardService.h"

#include "analytics/WarrantyEvaluator.h"
#include "model/WarrantyItem.h"

namespace WarrantyDashboardService
{

WarrantyDashboardSnapshot snapshot(const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    WarrantyDashboardSnapshot result;
    result.totalItems = items.size();
    WarrantyEvaluator evaluator(now, calendar);
    for (const WarrantyItem* item : items) {
        const double cost = item->totalCost();
        const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
        const qint64 days = evaluator.daysRemaining(expiry);
        result.portfolioValue += cost;
        if (days < 0) {
            ++result.expiredItems;
        } else {
            ++result.activeItems;
            result.coveredValue += cost;
            result.expiringWithin7Days += days <= 7 ? 1 : 0;
            result.expiringWithin30Days += days <= 30 ? 1 : 0;
            result.expiringWithin90Days += days <= 90 ? 1 : 0;
        }
        if (evaluator.status(*item, expiry) == WarrantyStatus::renewalRequired)
            ++result.renewalsRequired;
    }
    return result;
}

} // namespace WarrantyDashboardService
