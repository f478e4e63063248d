#include "dashboards/DashboardRows.h"

#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "dashboards/DashboardPark.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QHash>
#include <algorithm>
#include <limits>

using VestaloomSchemaV5::WarrantyItem;

namespace DashboardRows
{

QList<WarrantyItem*> activeItems(const QList<WarrantyItem*>& items)
{
    QList<WarrantyItem*> active;
    active.reserve(items.size());
    for (WarrantyItem* item : items)
        if (item->isActive())
            active.append(item);
    return active;
}

QList<StatusCount> statusCounts(const DashboardParkReading& park)
{
    QList<StatusCount> rows;
    for (WarrantyStatus s : allCases<WarrantyStatus>())
        rows.append({ s, 0 });
    for (const DashboardParkReading::Entry& e : park.byExpiration)
        if (e.active)
            ++rows[int(e.status)].count;
    return rows;
}

QList<NamedCount> categoryCounts(const QList<WarrantyItem*>& items)
{
    QHash<QString, qint64> counts;
    for (const WarrantyItem* item : items)
        ++counts[item->categoryName()];
    QList<NamedCount> rows;
    rows.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        rows.append({ it.key(), it.value() });
    const StandardTextOrder order;
    std::sort(rows.begin(), rows.end(), [&](const NamedCount& a, const NamedCount& b) {
        return a.count != b.count ? a.count > b.count : order.lessThan(a.name, b.name);
    });
    return rows;
}

QString noBrandName()
{
    return appText("Sans marque");
}

QList<NamedAmount> brandValues(const QList<WarrantyItem*>& items)
{
    // Summed by the stored name; the empty name joins "Sans marque" afterwards.
    QHash<QString, double> sums;
    for (const WarrantyItem* item : items)
        sums[item->brandName()] += item->totalCost();
    if (const auto unnamed = sums.constFind(QString()); unnamed != sums.cend()) {
        const double amount = *unnamed;
        sums.remove(QString());
        sums[noBrandName()] += amount;
    }
    QList<NamedAmount> rows;
    rows.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rows.append({ it.key(), it.value() });
    const StandardTextOrder order;
    std::sort(rows.begin(), rows.end(), [&](const NamedAmount& a, const NamedAmount& b) {
        return a.amount != b.amount ? a.amount > b.amount : order.lessThan(a.name, b.name);
    });
    if (rows.size() > brandLimit)
        rows.resize(brandLimit);
    return rows;
}

QList<WarrantyItem*> recentItems(const QList<WarrantyItem*>& items, int count)
{
    QList<WarrantyItem*> recent;
    if (count < 1)
        return recent;
    recent.reserve(count);
    const auto instant = [](const WarrantyItem* item) {
        const QDateTime date = item->purchaseDate();
        return date.isValid() ? double(date.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
    };
    // A bounded insertion keeps the pass linear for a large park; an item bought before the last
    // one kept is passed over without building its title key.
    double last = 0;
    for (WarrantyItem* item : items) {
        if (recent.size() == count
            && (instant(item) < last || !WarrantyItemOrdering::byPurchaseDescending(item, recent.back())))
            continue;
        const auto at
            = std::upper_bound(recent.begin(), recent.end(), item, WarrantyItemOrdering::byPurchaseDescending);
        recent.insert(at, item);
        if (recent.size() > count)
            recent.removeLast();
        last = instant(recent.back());
    }
    return recent;
}

} // namespace DashboardRows
