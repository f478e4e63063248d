/*
 * Decides which items the list shows, in what order, and how the sidebar counts them, reading the
 * facts kept in an ItemFactsIndex. Without a saved search, filtered() passes each item through the
 * base list, the destination and the folded search text, then sorts what is left. With one, the
 * saved search's own result replaces those three steps. ItemListModel also calls the single tests
 * and precedes() directly to update its rows after a change, so these must keep giving the same
 * answers as filtered() and sort(). The pointers returned lead into the index's own vector and
 * hold only while its facts stay where they are.
 */
#include "models/ItemListFilter.h"

#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "model/SavedItemFilter.h"
#include "records/SavedItemFilterService.h"
#include "text/TextKit.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

} // namespace

namespace ItemListFilter
{

bool inBaseList(const ItemFacts& f, const std::optional<SidebarDestination>& destination)
{
    // An absent destination is not the retired one, so it shows active items.
    const bool retired = destination && destination->kind() == SidebarDestination::Kind::retired;
    return retired ? !f.active : f.active;
}

bool matchesDestination(const ItemFacts& f, const std::optional<SidebarDestination>& destination)
{
    using K = SidebarDestination::Kind;
    switch (orAll(destination).kind()) {
    case K::category:
        // An absent destination counts as `all`, so this case is reached only with one to read.
        // The null test keeps an item without a category out even if the destination's id is null
        // too.
        return !f.categoryId.isNull() && f.categoryId == destination->categoryId();
    case K::all:
    case K::retired:
        // inBaseList() has already parted active from retired items, so nothing is left to test.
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
    // The empty test comes first so that a list without a search does not ask for folded texts,
    // which are filled on first use.
    return foldedNeedle.isEmpty() || matchesSearch(index.foldedSearchText(f), foldedNeedle);
}

bool matchesSearch(QStringView foldedText, const QString& foldedNeedle)
{
    // Every keystroke reads the text of each listed item: the first and the last code unit of the
    // needle are looked for eight places at a time, and only where both stand is the rest compared.
    const qsizetype m = foldedNeedle.size();
    const qsizetype n = foldedText.size();
    // Taken apart because m - 2 below would wrap round to a huge size for a shorter needle.
    if (m <= 1)
        return m == 0 || foldedText.contains(foldedNeedle.front());
    if (m > n)
        return false;
    const char16_t* text = foldedText.utf16();
    const char16_t* needle = reinterpret_cast<const char16_t*>(foldedNeedle.constData());
    const size_t middleBytes = size_t(m - 2) * sizeof(char16_t);
    // With n = 20 and m = 5 there are 16 starts, in two blocks at 0 and 8. The second block's
    // tails are units 12 to 19, so the last load ends exactly at the end of the text.
    const qsizetype starts = n - m + 1;
    qsizetype at = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(needle[0]));
    const __m128i last = _mm_set1_epi16(short(needle[m - 1]));
    for (; at + 8 <= starts; at += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + m - 1));
        // Two bits per code unit where both ends match.
        unsigned both
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(heads, first), _mm_cmpeq_epi16(tails, last))));
        while (both) {
            // The lowest set bit is twice the place in the block: bit 6 means the match starts at
            // at + 3. Both ends are known to match, so only the middle is compared, and a needle
            // of two units has none.
            const int bit = __builtin_ctz(both);
            if (std::memcmp(text + at + bit / 2 + 1, needle + 1, middleBytes) == 0)
                return true;
            // Clears both bits of this place, so the next turn goes on to the next candidate.
            both &= ~(3u << bit);
        }
    }
#endif
    // Takes the fewer than eight starts left over, or all of them without SSE2.
    for (; at < starts; ++at)
        if (text[at] == needle[0] && text[at + m - 1] == needle[m - 1]
            && std::memcmp(text + at + 1, needle + 1, middleBytes) == 0)
            return true;
    return false;
}

bool precedes(const ItemFacts& a, const ItemFacts& b, ItemSort sort, const StandardTextOrder& titles)
{
    return WarrantyItemOrdering::precedes(a, b, itemOrder(sort), titles);
}

void sort(QList<const ItemFacts*>& facts, ItemSort sort, const StandardTextOrder& titles)
{
    WarrantyItemOrdering::sort(facts, itemOrder(sort), titles);
}

QList<const ItemFacts*> filtered(const ItemFactsIndex& index, const ItemListCriteria& c)
{
    QList<const ItemFacts*> result;
    const StandardTextOrder titles;
    if (c.activeSavedFilter) {
        const QList<WarrantyItem*> matched
            = SavedItemFilterService::apply(*c.activeSavedFilter, index.items(), index.now(), index.calendar());
        result.reserve(matched.size());
        // Keeps the order the saved search gave; an item the index has no facts for is left out.
        for (const WarrantyItem* item : matched)
            if (const ItemFacts* f = index.find(item->id()))
                result.append(f);
        // A saved order with no counterpart in the list's orders gives no value, and the result
        // then stays as the saved search sorted it.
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
    for (const ItemFacts& f : index.all())
        c.count(f, 1);
    return c;
}

// An item must be counted out with the facts it was counted in with: if its status or category
// changed in between, other counters would be lowered.
void SidebarCounts::count(const ItemFacts& f, int by)
{
    if (!f.active) {
        retired += by;
        return;
    }
    all += by;
    switch (f.status) {
    case WarrantyStatus::expiringSoon:
        expiring += by;
        break;
    case WarrantyStatus::expired:
        expired += by;
        break;
    case WarrantyStatus::renewalRequired:
        renewal += by;
        break;
    // Valid items have no counter of their own and show only in `all` and their category.
    case WarrantyStatus::valid:
        break;
    }
    if (f.categoryId.isNull())
        return;
    // A category no active item is in has no entry, as in a count made afresh.
    const auto at = activeByCategory.find(f.categoryId);
    // The erase at zero keeps operator== true between counts kept by steps and fresh ones: one
    // item counted in, then out, goes 1 + -1 = 0 and leaves no entry.
    if (at == activeByCategory.end())
        activeByCategory.insert(f.categoryId, by);
    else if ((*at += by) == 0)
        activeByCategory.erase(at);
}
