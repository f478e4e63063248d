// The state of a repair case, stored as its French raw value in the case and its events.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class RepairCaseStatus { reported, diagnosed, awaitingParts, inRepair, completed, cancelled };

template <> const QList<RepairCaseStatus>& allCases<RepairCaseStatus>();
QString rawValue(RepairCaseStatus status);
inline QString id(RepairCaseStatus status)
{
    return rawValue(status);
}
// Looked up under the raw value in the core string table.
QString localizedName(RepairCaseStatus status);
// True for completed and cancelled.
bool isClosed(RepairCaseStatus status);
inline size_t qHash(RepairCaseStatus status, size_t seed = 0)
{
    return qHash(rawValue(status), seed);
}
