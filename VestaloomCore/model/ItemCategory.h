// The built-in category of an item, stored as its French raw value.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class ItemCategory { computing, appliance, vehicle, tools, audioVideo, other };

template <> const QList<ItemCategory>& allCases<ItemCategory>();
QString rawValue(ItemCategory category);
inline QString id(ItemCategory category)
{
    return rawValue(category);
}
// Looked up under the raw value in the core string table.
QString localizedName(ItemCategory category);
// Name of the symbol image drawn for the category.
QString symbol(ItemCategory category);
inline size_t qHash(ItemCategory category, size_t seed = 0)
{
    return qHash(rawValue(category), seed);
}
