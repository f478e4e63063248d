// How easily an item is repaired, stored as its French raw value.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class Repairability { notRepairable, easy, complex };

template <> const QList<Repairability>& allCases<Repairability>();
QString rawValue(Repairability repairability);
inline QString id(Repairability repairability)
{
    return rawValue(repairability);
}
// Looked up under the raw value in the core string table.
QString localizedName(Repairability repairability);
QString symbol(Repairability repairability);
inline size_t qHash(Repairability repairability, size_t seed = 0)
{
    return qHash(rawValue(repairability), seed);
}
