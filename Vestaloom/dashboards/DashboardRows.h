// The rows of the home dashboard's charts and its recent items, computed from the items.
#pragma once

#include "calendar/Calendar.h"
#include "model/WarrantyStatus.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

struct StatusCount {
    WarrantyStatus status = WarrantyStatus::valid;
    qint64 count = 0;
    friend bool operator==(const StatusCount&, const StatusCount&) = default;
};
struct NamedCount {
    QString name;
    qint64 count = 0;
    friend bool operator==(const NamedCount&, const NamedCount&) = default;
};
struct NamedAmount {
    QString name;
    double amount = 0;
    friend bool operator==(const NamedAmount&, const NamedAmount&) = default;
};

// Pure functions; the chart rows take only the items they are given (the caller passes the
// active ones).
namespace DashboardRows
{

inline constexpr int brandLimit = 8;

// Only the active items (a lifecycle text that names no case reads as active).
QList<VestaloomSchemaV5::WarrantyItem*> activeItems(const QList<VestaloomSchemaV5::WarrantyItem*>& items);

// One count per status, in the statuses' order, 0 included.
QList<StatusCount> statusCounts(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);
// Per category name, largest count first, equal counts by name in the localised standard order.
QList<NamedCount> categoryCounts(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
// Per brand display name, the sum of total costs, largest first, equal amounts by name; the
// first eight only.
QList<NamedAmount> brandValues(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
// The brand name, or "Sans marque" when it is empty.
QString brandDisplayName(const VestaloomSchemaV5::WarrantyItem& item);
// The latest purchases first (equal dates by title, then identifier), at most `count`.
QList<VestaloomSchemaV5::WarrantyItem*> recentItems(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, int count = 5);

} // namespace DashboardRows
