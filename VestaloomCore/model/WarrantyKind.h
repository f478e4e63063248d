// The kind of a device warranty, stored as its French raw value.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class WarrantyKind { manufacturer, seller, supplemental, legal };

template <> const QList<WarrantyKind>& allCases<WarrantyKind>();
QString rawValue(WarrantyKind kind);
inline QString id(WarrantyKind kind)
{
    return rawValue(kind);
}
// Looked up under a key of its own ("Garantie légale" …), not under the raw value.
QString localizedName(WarrantyKind kind);
QString symbol(WarrantyKind kind);
inline size_t qHash(WarrantyKind kind, size_t seed = 0)
{
    return qHash(rawValue(kind), seed);
}

namespace WarrantyKinds
{
// The kinds a user adds by hand: manufacturer, seller, supplemental (the legal warranty is
// made by the legal warranty policy).
const QList<WarrantyKind>& userAddable();
// The order in which kinds are presented: legal first.
const QList<WarrantyKind>& displayOrder();
} // namespace WarrantyKinds
