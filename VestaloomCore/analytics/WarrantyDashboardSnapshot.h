// The park's counts and values for the home dashboard tiles.
#pragma once

#include <QtGlobal>

// `activeItems` counts items still covered (days remaining 0 or more), whatever their lifecycle;
// the three expiry windows are cumulative. Amounts are summed as stored, whatever the currency.
struct WarrantyDashboardSnapshot {
    qint64 totalItems = 0;
    qint64 activeItems = 0;
    qint64 expiredItems = 0;
    qint64 expiringWithin7Days = 0;
    qint64 expiringWithin30Days = 0;
    qint64 expiringWithin90Days = 0;
    qint64 renewalsRequired = 0;
    double portfolioValue = 0;
    double coveredValue = 0;

    friend bool operator==(const WarrantyDashboardSnapshot&, const WarrantyDashboardSnapshot&) = default;
};
