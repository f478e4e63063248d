// The kind of a repair case, stored as its French raw value.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class RepairCaseKind { repair, warrantyClaim, insuranceClaim };

template <> const QList<RepairCaseKind>& allCases<RepairCaseKind>();
QString rawValue(RepairCaseKind kind);
inline QString id(RepairCaseKind kind)
{
    return rawValue(kind);
}
// Looked up under the raw value in the core string table.
QString localizedName(RepairCaseKind kind);
inline size_t qHash(RepairCaseKind kind, size_t seed = 0)
{
    return qHash(rawValue(kind), seed);
}
