// The order of a saved search's results, stored under its English case name.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>

enum class SavedItemFilterSort { expirationAscending, purchaseDateDescending, titleAscending, valueDescending };

template <> const QList<SavedItemFilterSort>& allCases<SavedItemFilterSort>();
// The case name ("expirationAscending" …); the core gives these orders no display name.
QString rawValue(SavedItemFilterSort sort);
inline size_t qHash(SavedItemFilterSort sort, size_t seed = 0)
{
    return qHash(rawValue(sort), seed);
}
