// The rows of the home dashboard's charts and its recent items, computed from kept item facts.
#pragma once

#include "model/WarrantyStatus.h"

#include <QList>
#include <QString>
#include <vector>

struct DashboardParkReading;
struct ItemFacts;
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

// Pure functions of kept item facts; the category and brand rows take only the facts they are
// given (the caller passes the active ones).
namespace DashboardRows
{

inline constexpr int brandLimit = 8;

// Only the active items (a lifecycle text that names no case reads as active), in order.
QList<const ItemFacts*> activeItems(const std::vector<ItemFacts>& facts);

// One count per status over the park's active items, in the statuses' order, 0 included.
QList<StatusCount> statusCounts(const DashboardParkReading& park);
// Per category name, largest count first, equal counts by name in the localised standard order.
QList<NamedCount> categoryCounts(const QList<const ItemFacts*>& facts);
// Per brand display name, the sum of total costs, largest first, equal amounts by name; the
// first eight only.
QList<NamedAmount> brandValues(const QList<const ItemFacts*>& facts);
// What stands for an empty brand name in the charts and the inspector: "Sans marque".
QString noBrandName();
// The latest purchases first (equal dates by title, then identifier), at most `count`.
QList<VestaloomSchemaV5::WarrantyItem*> recentItems(const std::vector<ItemFacts>& facts, int count = 5);

} // namespace DashboardRows
