// The warranty status of an item at a date; computed, never stored on the item.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class WarrantyStatus { valid, expiringSoon, expired, renewalRequired };

// The standard colour that stands for a status; the interface maps it onto its own palette.
enum class WarrantyStatusColor { green, orange, red, purple };

template <> const QList<WarrantyStatus>& allCases<WarrantyStatus>();
QString rawValue(WarrantyStatus status);
// Looked up under the raw value in the core string table.
QString localizedName(WarrantyStatus status);
QString symbol(WarrantyStatus status);
WarrantyStatusColor color(WarrantyStatus status);
inline size_t qHash(WarrantyStatus status, size_t seed = 0)
{
    return qHash(rawValue(status), seed);
}
