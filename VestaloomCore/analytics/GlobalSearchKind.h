// The seven kinds of records the global search finds, in the order of its groups.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

// Items, manufacturers, brands, vendors, buyers, tags, shared contracts. Categories, repair
// cases and saved searches are not searched.
enum class GlobalSearchKind { item, manufacturer, brand, vendor, buyer, tag, contract };

template <> const QList<GlobalSearchKind>& allCases<GlobalSearchKind>();
QString rawValue(GlobalSearchKind kind);
inline QString id(GlobalSearchKind kind)
{
    return rawValue(kind);
}
// Name of the system symbol image shown for the kind.
QString symbol(GlobalSearchKind kind);
// The French group title, looked up in the core string table.
QString localizedTitle(GlobalSearchKind kind);
inline size_t qHash(GlobalSearchKind kind, size_t seed = 0)
{
    return qHash(rawValue(kind), seed);
}
