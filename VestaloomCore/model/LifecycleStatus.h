// The life stage of an item, stored as its French raw value.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class LifecycleStatus { active, sold, given, discarded };

template <> const QList<LifecycleStatus>& allCases<LifecycleStatus>();
QString rawValue(LifecycleStatus lifecycle);
inline QString id(LifecycleStatus lifecycle)
{
    return rawValue(lifecycle);
}
// Looked up under the raw value in the core string table.
QString localizedName(LifecycleStatus lifecycle);
QString symbol(LifecycleStatus lifecycle);
inline size_t qHash(LifecycleStatus lifecycle, size_t seed = 0)
{
    return qHash(rawValue(lifecycle), seed);
}
