#include "models/ItemListFilter.h"

#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "model/SavedItemFilter.h"
#include "records/SavedItemFilterService.h"
#include "text/TextKit.h"

#include <algorithm>
#include <cmath>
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

// Items of one key in the order of their titles, then identifiers. Ranks answer when every item
// has one; else each title is given its collation key once, instead of being collated again at
// every comparison.
void sortEqualKeys(
    std::vector<Keyed>::iterator first, std::vector<Keyed>::iterator last, const StandardTextOrder& titles)
{
    const auto byId = [](const ItemFacts& a, const ItemFacts& b) {
        return WarrantyItemOrdering::compareIdentifiers(a.id, b.id) < 0;
    };
    if (std::all_of(first, last, [](const Keyed& k) { return k.facts->titleRank >= 0; })) {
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
    titled.reserve(size_t(last - first));
    for (auto it = first; it != last; ++it)
        titled.push_back({ titles.key(it->facts->title), it->facts });
    std::sort(titled.begin(), titled.end(), [&](const Titled& a, const Titled& b) {
        if (const int order = titles.compare(a.facts->title, a.key, b.facts->title, b.key))
            return order < 0;
        return byId(*a.facts, *b.facts);
    });
    for (const Titled& t : titled)
        (first++)->facts = t.facts;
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
    for (auto first = keyed.begin(); first != keyed.end();) {
        const auto last
            = std::find_if(first + 1, keyed.end(), [&](const Keyed& k) { return compareKeys(k.key, first->key) != 0; });
        if (last - first > 1)
            sortEqualKeys(first, last, titles);
        first = last;
    }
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
