#include "models/ItemListFilter.h"

#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "model/SavedItemFilter.h"
#include "records/SavedItemFilterService.h"
#include "text/TextKit.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{

using WarrantyItemOrdering::ItemOrder;

ItemOrder itemOrder(ItemSort sort)
{
    switch (sort) {
    case ItemSort::expiration:
        return ItemOrder::expiration;
    case ItemSort::purchase:
        return ItemOrder::purchaseDescending;
    case ItemSort::value:
        return ItemOrder::valueDescending;
    }
    return ItemOrder::expiration;
}

// The orders' comparison of keys: not-a-number below everything, equal to itself.
int compareKeys(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

struct Keyed {
    double key;
    const ItemFacts* facts;
};

// Items of one key, from `first` to `last` in the sorted records.
struct Run {
    size_t first;
    size_t last;
    bool ranked; // every item has its title's rank
};

// Below this many titles to key, one thread keys them sooner than several would.
constexpr size_t kKeysPerThread = 4096;

// The collation key of every title of the runs without ranks, at its record's place. Many titles
// are keyed on the pool's threads, whole runs each with a collator of its own, so that the keys
// compared together come from one collator.
std::vector<std::optional<QCollatorSortKey>> titleKeys(
    const std::vector<Keyed>& keyed, const std::vector<Run>& runs, size_t count, const StandardTextOrder& titles)
{
    std::vector<std::optional<QCollatorSortKey>> keys(keyed.size());
    const auto keyRuns = [&](const StandardTextOrder& order, size_t from, size_t to) {
        for (size_t r = from; r < to; ++r)
            if (!runs[r].ranked)
                for (size_t i = runs[r].first; i < runs[r].last; ++i)
                    keys[i].emplace(order.key(keyed[i].facts->title));
    };
    const size_t threads = std::min(size_t(std::max(QThread::idealThreadCount(), 1)), count / kKeysPerThread);
    if (threads <= 1) {
        keyRuns(titles, 0, runs.size());
        return keys;
    }
    // Runs split into parts of about as many titles each.
    std::vector<std::pair<size_t, size_t>> parts;
    const size_t share = count / threads + 1;
    size_t from = 0;
    size_t held = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (!runs[r].ranked)
            held += runs[r].last - runs[r].first;
        if (held >= share || r + 1 == runs.size()) {
            parts.emplace_back(from, r + 1);
            from = r + 1;
            held = 0;
        }
    }
    QtConcurrent::blockingMap(parts, [&](const std::pair<size_t, size_t>& part) {
        const StandardTextOrder order;
        keyRuns(order, part.first, part.second);
    });
    return keys;
}

// The items of one key in the order of their titles (their ranks, else their collation keys),
// then of their identifiers.
void sortRun(std::vector<Keyed>& keyed, const Run& run, std::vector<std::optional<QCollatorSortKey>>& keys,
    const StandardTextOrder& titles)
{
    const auto byId = [](const ItemFacts& a, const ItemFacts& b) {
        return WarrantyItemOrdering::compareIdentifiers(a.id, b.id) < 0;
    };
    const auto first = keyed.begin() + qsizetype(run.first);
    const auto last = keyed.begin() + qsizetype(run.last);
    if (run.ranked) {
        std::sort(first, last, [&](const Keyed& a, const Keyed& b) {
            if (a.facts->titleRank != b.facts->titleRank)
                return a.facts->titleRank < b.facts->titleRank;
            return byId(*a.facts, *b.facts);
        });
        return;
    }
    struct Titled {
        QCollatorSortKey key;
        const ItemFacts* facts;
    };
    std::vector<Titled> titled;
    titled.reserve(run.last - run.first);
    for (size_t i = run.first; i < run.last; ++i)
        titled.push_back({ std::move(*keys[i]), keyed[i].facts });
    std::sort(titled.begin(), titled.end(), [&](const Titled& a, const Titled& b) {
        if (const int order = titles.compare(a.facts->title, a.key, b.facts->title, b.key))
            return order < 0;
        return byId(*a.facts, *b.facts);
    });
    for (size_t i = 0; i < titled.size(); ++i)
        keyed[run.first + i].facts = titled[i].facts;
}

} // namespace

namespace ItemListFilter
{

bool inBaseList(const ItemFacts& f, const std::optional<SidebarDestination>& destination)
{
    const bool retired = destination && destination->kind() == SidebarDestination::Kind::retired;
    return retired ? !f.active : f.active;
}

bool matchesDestination(const ItemFacts& f, const std::optional<SidebarDestination>& destination)
{
    using K = SidebarDestination::Kind;
    switch (orAll(destination).kind()) {
    case K::category:
        return !f.categoryId.isNull() && f.categoryId == destination->categoryId();
    case K::all:
    case K::retired:
        return true;
    case K::expiring:
        return f.status == WarrantyStatus::expiringSoon;
    case K::expired:
        return f.status == WarrantyStatus::expired;
    case K::renewal:
        return f.status == WarrantyStatus::renewalRequired;
    default:
        return false;
    }
}

QString foldNeedle(const QString& searchText)
{
    return searchText.isEmpty() ? QString() : TextKit::foldCase(searchText);
}

bool matchesSearch(const ItemFactsIndex& index, const ItemFacts& f, const QString& foldedNeedle)
{
    return foldedNeedle.isEmpty() || matchesSearch(index.foldedSearchText(f), foldedNeedle);
}

bool matchesSearch(QStringView foldedText, const QString& foldedNeedle)
{
    return foldedText.contains(foldedNeedle);
}

bool precedes(const ItemFacts& a, const ItemFacts& b, ItemSort sort, const StandardTextOrder& titles)
{
    return WarrantyItemOrdering::precedes(a, b, itemOrder(sort), titles);
}

void sort(QList<const ItemFacts*>& facts, ItemSort sort, const StandardTextOrder& titles)
{
    // The keys alone first, from compact records: the facts are large and scattered in memory,
    // and most pairs differ by their key. Titles decide only among items of one key.
    const ItemOrder order = itemOrder(sort);
    const bool descending = order != ItemOrder::expiration;
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(facts.size()));
    for (const ItemFacts* f : facts)
        keyed.push_back({ WarrantyItemOrdering::factKey(*f, order), f });
    std::sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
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
                [](const Keyed& k) { return k.facts->titleRank >= 0; });
            runs.push_back({ first, last, ranked });
            if (!ranked)
                unranked += last - first;
        }
        first = last;
    }
    // Each title is keyed once, instead of being collated again at every comparison.
    std::vector<std::optional<QCollatorSortKey>> keys;
    if (unranked > 0)
        keys = titleKeys(keyed, runs, unranked, titles);
    for (const Run& run : runs)
        sortRun(keyed, run, keys, titles);
    for (qsizetype i = 0; i < facts.size(); ++i)
        facts[i] = keyed[size_t(i)].facts;
}

QList<const ItemFacts*> filtered(const ItemFactsIndex& index, const ItemListCriteria& c)
{
    QList<const ItemFacts*> result;
    const StandardTextOrder titles;
    if (c.activeSavedFilter) {
        const QList<WarrantyItem*> matched
            = SavedItemFilterService::apply(*c.activeSavedFilter, index.items(), index.now(), index.calendar());
        result.reserve(matched.size());
        for (const WarrantyItem* item : matched)
            if (const ItemFacts* f = index.find(item->id()))
                result.append(f);
        const auto mapped = ItemSorts::fromSavedSort(c.activeSavedFilter->sort());
        if (mapped && *mapped != c.sort)
            sort(result, c.sort, titles);
        return result;
    }
    const QString needle = foldNeedle(c.searchText);
    result.reserve(qsizetype(index.all().size()));
    for (const ItemFacts& f : index.all())
        if (inBaseList(f, c.destination) && matchesDestination(f, c.destination) && matchesSearch(index, f, needle))
            result.append(&f);
    sort(result, c.sort, titles);
    return result;
}

} // namespace ItemListFilter

SidebarCounts SidebarCounts::of(const ItemFactsIndex& index)
{
    SidebarCounts c;
    for (const ItemFacts& f : index.all()) {
        if (!f.active) {
            ++c.retired;
            continue;
        }
        ++c.all;
        switch (f.status) {
        case WarrantyStatus::expiringSoon:
            ++c.expiring;
            break;
        case WarrantyStatus::expired:
            ++c.expired;
            break;
        case WarrantyStatus::renewalRequired:
            ++c.renewal;
            break;
        case WarrantyStatus::valid:
            break;
        }
        if (!f.categoryId.isNull())
            ++c.activeByCategory[f.categoryId];
    }
    return c;
}
