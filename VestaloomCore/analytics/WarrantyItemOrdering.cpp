// The orders of item lists: by title, expiry, purchase or value, ties broken by title then identifier.
#include "analytics/WarrantyItemOrdering.h"

#include "analytics/CalendarMemo.h"
#include "analytics/ItemFacts.h"
#include "analytics/WarrantyEvaluator.h"
#include "base/SharedWork.h"
#include "base/StandardTextOrder.h"
#include "model/WarrantyItem.h"
#include "text/TextKit.h"

#include <QThread>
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

} // namespace

int WarrantyItemOrdering::compareKeys(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace
{
using WarrantyItemOrdering::compareKeys;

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

// An item's key beside what else its order reads (its facts, or a copy of them: title, rank, id).
template <class Record> struct Keyed {
    double key;
    const Record* facts;
};

// Items of one key, from `first` to `last` in the sorted records.
struct Run {
    size_t first;
    size_t last;
    bool ranked; // every item has its title's rank
};

// Below this many titles to order, one thread orders them sooner than several would.
constexpr size_t kTitlesPerThread = 4096;
// Up to this many items, a run is sorted by collating its titles pair by pair: a collation key
// costs about as much as eight comparisons, and a run of n items takes about n·log2(n) of them.
// The launch's first order of 100,000 items, in runs of some 27 (AnalyticsBench
// FactsFirstSort<expiration>): 37.5 ms on two cores and 24 ms on eight, against 82 and 67 ms
// with every title keyed.
constexpr size_t kCollatedRunItems = 256;

// The items of one key in the order of their titles (their ranks, else the titles themselves),
// then of their identifiers.
template <class Record> void sortRun(std::vector<Keyed<Record>>& keyed, const Run& run, const StandardTextOrder& titles)
{
    const auto byId
        = [](const Record& a, const Record& b) { return WarrantyItemOrdering::compareIdentifiers(a.id, b.id) < 0; };
    const auto first = keyed.begin() + qsizetype(run.first);
    const auto last = keyed.begin() + qsizetype(run.last);
    if (run.ranked) {
        std::sort(first, last, [&](const Keyed<Record>& a, const Keyed<Record>& b) {
            if (a.facts->titleRank != b.facts->titleRank)
                return a.facts->titleRank < b.facts->titleRank;
            return byId(*a.facts, *b.facts);
        });
        return;
    }
    if (run.last - run.first <= kCollatedRunItems) {
        std::sort(first, last, [&](const Keyed<Record>& a, const Keyed<Record>& b) {
            if (const int order = titles.compare(a.facts->title, b.facts->title))
                return order < 0;
            return byId(*a.facts, *b.facts);
        });
        return;
    }
    // A long run: each title is keyed once, instead of being collated again at every comparison.
    struct Titled {
        QCollatorSortKey key;
        const Record* facts;
    };
    std::vector<Titled> titled;
    titled.reserve(run.last - run.first);
    for (auto k = first; k != last; ++k)
        titled.push_back({ titles.key(k->facts->title), k->facts });
    std::sort(titled.begin(), titled.end(), [&](const Titled& a, const Titled& b) {
        if (const int order = titles.compare(a.facts->title, a.key, b.facts->title, b.key))
            return order < 0;
        return byId(*a.facts, *b.facts);
    });
    for (size_t i = 0; i < titled.size(); ++i)
        keyed[run.first + i].facts = titled[i].facts;
}

// Every run sorted; many titles to order are shared out on the pool's threads in whole runs of
// about as many titles each, every part with a collator of its own.
template <class Record>
void sortRuns(
    std::vector<Keyed<Record>>& keyed, const std::vector<Run>& runs, size_t unranked, const StandardTextOrder& titles)
{
    const size_t threads = std::min(size_t(std::max(QThread::idealThreadCount(), 1)), unranked / kTitlesPerThread);
    std::vector<std::pair<size_t, size_t>> parts;
    const size_t share = unranked / std::max<size_t>(threads, 1) + 1;
    size_t from = 0;
    size_t held = 0;
    for (size_t r = 0; threads > 1 && r < runs.size(); ++r) {
        if (!runs[r].ranked)
            held += runs[r].last - runs[r].first;
        if (held >= share || r + 1 == runs.size()) {
            parts.emplace_back(from, r + 1);
            from = r + 1;
            held = 0;
        }
    }
    if (parts.size() <= 1) { // few titles, or one long run: nothing to share
        for (const Run& run : runs)
            sortRun(keyed, run, titles);
        return;
    }
    // The launch orders the list on a pool thread while the window is built: the parts are shared
    // with that thread, not only queued behind it.
    shareOut(parts.size(), [&](size_t p) {
        const StandardTextOrder order;
        for (size_t r = parts[p].first; r < parts[p].second; ++r)
            sortRun(keyed, runs[r], order);
    });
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

namespace
{
template <class Record>
bool recordPrecedes(
    double keyA, const Record& a, double keyB, const Record& b, ItemOrder order, const StandardTextOrder& titles)
{
    const bool descending = order != ItemOrder::title && order != ItemOrder::expiration;
    if (const int byKey = compareKeys(keyA, keyB))
        return descending ? byKey > 0 : byKey < 0;
    const int byTitle = a.titleRank >= 0 && b.titleRank >= 0 ? compareNumbers(a.titleRank, b.titleRank)
                                                             : titles.compare(a.title, b.title);
    if (byTitle != 0)
        return byTitle < 0;
    return compareIdentifiers(a.id, b.id) < 0;
}
} // namespace

bool precedes(const ItemFacts& a, const ItemFacts& b, ItemOrder order, const StandardTextOrder& titles)
{
    return recordPrecedes(factKey(a, order), a, factKey(b, order), b, order, titles);
}

bool precedes(const OrderRecord& a, const OrderRecord& b, ItemOrder order, const StandardTextOrder& titles)
{
    return recordPrecedes(a.key, a, b.key, b, order, titles);
}

namespace
{
// The items' keys sorted alone first, from compact records: the facts are large and scattered in
// memory, and most pairs differ by their key. Titles decide only among items of one key.
template <class Record>
void sortKeyed(std::vector<Keyed<Record>>& keyed, bool descending, const StandardTextOrder& titles)
{
    std::sort(keyed.begin(), keyed.end(), [descending](const Keyed<Record>& a, const Keyed<Record>& b) {
        const int byKey = compareKeys(a.key, b.key);
        return descending ? byKey > 0 : byKey < 0;
    });
    std::vector<Run> runs;
    size_t unranked = 0;
    for (size_t first = 0; first < keyed.size();) {
        size_t last = first + 1;
        while (last < keyed.size() && compareKeys(keyed[last].key, keyed[first].key) == 0)
            ++last;
        if (last - first > 1) {
            const bool ranked = std::all_of(keyed.begin() + qsizetype(first), keyed.begin() + qsizetype(last),
                [](const Keyed<Record>& k) { return k.facts->titleRank >= 0; });
            runs.push_back({ first, last, ranked });
            if (!ranked)
                unranked += last - first;
        }
        first = last;
    }
    sortRuns(keyed, runs, unranked, titles);
}
} // namespace

void sort(QList<const ItemFacts*>& facts, ItemOrder order, const StandardTextOrder& titles)
{
    std::vector<Keyed<ItemFacts>> keyed;
    keyed.reserve(size_t(facts.size()));
    for (const ItemFacts* f : facts)
        keyed.push_back({ factKey(*f, order), f });
    sortKeyed(keyed, order != ItemOrder::title && order != ItemOrder::expiration, titles);
    for (qsizetype i = 0; i < facts.size(); ++i)
        facts[i] = keyed[size_t(i)].facts;
}

OrderRecord orderRecord(const ItemFacts& facts, ItemOrder order)
{
    return { factKey(facts, order), facts.titleRank, facts.title, facts.id };
}

std::vector<quint32> sortedPlaces(
    const std::vector<OrderRecord>& records, ItemOrder order, const StandardTextOrder& titles)
{
    std::vector<Keyed<OrderRecord>> keyed;
    keyed.reserve(records.size());
    for (const OrderRecord& r : records)
        keyed.push_back({ r.key, &r });
    sortKeyed(keyed, order != ItemOrder::title && order != ItemOrder::expiration, titles);
    std::vector<quint32> places;
    places.reserve(keyed.size());
    for (const Keyed<OrderRecord>& k : keyed)
        places.push_back(quint32(k.facts - records.data()));
    return places;
}

void sort(QList<const ItemFacts*>& facts, ItemOrder order, const ItemFactsIndex& index)
{
    const StandardTextOrder titles;
    index.prepareTitleRanks(titles);
    sort(facts, order, titles);
}

} // namespace WarrantyItemOrdering
