#include "models/ItemListFilter.h"

#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "model/SavedItemFilter.h"
#include "records/SavedItemFilterService.h"
#include "text/TextKit.h"

#include <algorithm>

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
    using WarrantyItemOrdering::ItemOrder;
    switch (sort) {
    case ItemSort::expiration:
        return WarrantyItemOrdering::precedes(a, b, ItemOrder::expiration, titles);
    case ItemSort::purchase:
        return WarrantyItemOrdering::precedes(a, b, ItemOrder::purchaseDescending, titles);
    case ItemSort::value:
        return WarrantyItemOrdering::precedes(a, b, ItemOrder::valueDescending, titles);
    }
    return false;
}

QList<const ItemFacts*> filtered(const ItemFactsIndex& index, const ItemListCriteria& c)
{
    QList<const ItemFacts*> result;
    const StandardTextOrder titles;
    const auto order = [&](const ItemFacts* a, const ItemFacts* b) { return precedes(*a, *b, c.sort, titles); };
    if (c.activeSavedFilter) {
        const QList<WarrantyItem*> matched
            = SavedItemFilterService::apply(*c.activeSavedFilter, index.items(), index.now(), index.calendar());
        result.reserve(matched.size());
        for (const WarrantyItem* item : matched)
            if (const ItemFacts* f = index.find(item->id()))
                result.append(f);
        const auto mapped = ItemSorts::fromSavedSort(c.activeSavedFilter->sort());
        if (mapped && *mapped != c.sort)
            std::sort(result.begin(), result.end(), order);
        return result;
    }
    const QString needle = foldNeedle(c.searchText);
    for (const ItemFacts& f : index.all())
        if (inBaseList(f, c.destination) && matchesDestination(f, c.destination) && matchesSearch(index, f, needle))
            result.append(&f);
    std::sort(result.begin(), result.end(), order);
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
