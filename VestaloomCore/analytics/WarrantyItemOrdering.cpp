// The orders of item lists: by title, expiry, purchase or value, ties broken by title then identifier.
#include "analytics/WarrantyItemOrdering.h"

#include "analytics/CalendarMemo.h"
#include "analytics/ItemFacts.h"
#include "analytics/WarrantyEvaluator.h"
#include "base/StandardTextOrder.h"
#include "model/WarrantyItem.h"
#include "text/TextKit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

double instantKey(const QDateTime& instant)
{
    return instant.isValid() ? double(instant.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
}

// A strict total order on doubles: not-a-number below everything, equal to itself.
int compareKeys(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <class T> int compareNumbers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

WarrantyItemOrdering::SortKey keyOf(const WarrantyItem* item, double key)
{
    return { key, item->title(), item->id() };
}

bool keyed(const WarrantyItem* a, double keyA, const WarrantyItem* b, double keyB, bool descending)
{
    return WarrantyItemOrdering::precedes(keyOf(a, keyA), keyOf(b, keyB), descending);
}

} // namespace

namespace WarrantyItemOrdering
{

int compareIdentifiers(const QUuid& a, const QUuid& b)
{
    // The canonical text spells the 16 bytes in order as upper-case hexadecimal, so comparing
    // the fields as unsigned numbers, in order, is comparing the texts.
    if (const int order = compareNumbers(a.data1, b.data1))
        return order;
    if (const int order = compareNumbers(a.data2, b.data2))
        return order;
    if (const int order = compareNumbers(a.data3, b.data3))
        return order;
    for (int i = 0; i < 8; ++i)
        if (const int order = compareNumbers(a.data4[i], b.data4[i]))
            return order;
    return 0;
}

bool precedes(const SortKey& a, const SortKey& b, bool descending, const StandardTextOrder* titles)
{
    if (const int order = compareKeys(a.key, b.key))
        return descending ? order > 0 : order < 0;
    const int byTitle
        = titles ? titles->compare(a.title, b.title) : TextKit::localizedStandardCompare(a.title, b.title);
    if (byTitle != 0)
        return byTitle < 0;
    return compareIdentifiers(a.id, b.id) < 0;
}

bool titleThenIdentifier(const WarrantyItem* a, const WarrantyItem* b)
{
    return keyed(a, 0, b, 0, false);
}

bool byTitle(const WarrantyItem* a, const WarrantyItem* b)
{
    return titleThenIdentifier(a, b);
}

bool ExpirationOrder::operator()(const WarrantyItem* a, const WarrantyItem* b) const
{
    return keyed(a, instantKey(a->effectiveExpirationDate(m_calendar)), b,
        instantKey(b->effectiveExpirationDate(m_calendar)), false);
}

bool ByExpiration::operator()(const WarrantyItem* a, const WarrantyItem* b) const
{
    return keyed(a, instantKey(a->effectiveExpirationDate()), b, instantKey(b->effectiveExpirationDate()), false);
}

bool byExpirationDescending(const WarrantyItem* a, const WarrantyItem* b)
{
    return keyed(a, instantKey(a->effectiveExpirationDate()), b, instantKey(b->effectiveExpirationDate()), true);
}

bool byPurchaseDescending(const WarrantyItem* a, const WarrantyItem* b)
{
    return keyed(a, instantKey(a->purchaseDate()), b, instantKey(b->purchaseDate()), true);
}

bool byValueDescending(const WarrantyItem* a, const WarrantyItem* b)
{
    return keyed(a, a->totalCost(), b, b->totalCost(), true);
}

void sort(QList<WarrantyItem*>& items, ItemOrder order, const Calendar& calendar)
{
    CalendarMemo memo(calendar);
    const auto keyFor = [&](const WarrantyItem* item) -> double {
        switch (order) {
        case ItemOrder::title:
            return 0;
        case ItemOrder::expiration:
        case ItemOrder::expirationDescending:
            return instantKey(WarrantyEvaluator::effectiveExpirationDate(*item, memo));
        case ItemOrder::purchaseDescending:
            return instantKey(item->purchaseDate());
        case ItemOrder::valueDescending:
            break;
        }
        return item->totalCost();
    };
    const bool descending = order != ItemOrder::title && order != ItemOrder::expiration;

    std::vector<std::pair<SortKey, WarrantyItem*>> keyed;
    keyed.reserve(size_t(items.size()));
    for (WarrantyItem* item : items)
        keyed.emplace_back(keyOf(item, keyFor(item)), item);
    const StandardTextOrder titles;
    std::stable_sort(keyed.begin(), keyed.end(),
        [&](const auto& a, const auto& b) { return precedes(a.first, b.first, descending, &titles); });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = keyed[size_t(i)].second;
}

double factKey(const ItemFacts& f, ItemOrder order)
{
    switch (order) {
    case ItemOrder::title:
        return 0;
    case ItemOrder::expiration:
    case ItemOrder::expirationDescending:
        return f.expiryKey;
    case ItemOrder::purchaseDescending:
        return f.purchaseKey;
    case ItemOrder::valueDescending:
        break;
    }
    return f.totalCost;
}

bool precedes(const ItemFacts& a, const ItemFacts& b, ItemOrder order, const StandardTextOrder& titles)
{
    const bool descending = order != ItemOrder::title && order != ItemOrder::expiration;
    if (const int byKey = compareKeys(factKey(a, order), factKey(b, order)))
        return descending ? byKey > 0 : byKey < 0;
    const int byTitle = a.titleRank >= 0 && b.titleRank >= 0 ? compareNumbers(a.titleRank, b.titleRank)
                                                             : titles.compare(a.title, b.title);
    if (byTitle != 0)
        return byTitle < 0;
    return compareIdentifiers(a.id, b.id) < 0;
}

void sort(QList<const ItemFacts*>& facts, ItemOrder order, const ItemFactsIndex& index)
{
    // Compact records: the key and the title's rank decide without reaching the facts, which are
    // large and scattered in memory; only equal titles read the identifiers.
    const StandardTextOrder titles;
    index.prepareTitleRanks(titles);
    struct Keyed {
        double key;
        int rank;
        const ItemFacts* facts;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(facts.size()));
    for (const ItemFacts* f : facts)
        keyed.push_back({ factKey(*f, order), f->titleRank, f });
    const bool descending = order != ItemOrder::title && order != ItemOrder::expiration;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int byKey = compareKeys(a.key, b.key))
            return descending ? byKey > 0 : byKey < 0;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return compareIdentifiers(a.facts->id, b.facts->id) < 0;
    });
    for (qsizetype i = 0; i < facts.size(); ++i)
        facts[i] = keyed[size_t(i)].facts;
}

} // namespace WarrantyItemOrdering
