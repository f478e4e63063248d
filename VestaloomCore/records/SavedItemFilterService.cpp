// SavedItemFilterService: whether a saved search may be stored, which items it selects and in which order.
#include "records/SavedItemFilterService.h"

#include "analytics/WarrantyItemOrdering.h"

#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/LifecycleStatus.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "text/TextKit.h"

#include <QSet>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// What a filter asks of every item, worked out once per call.
struct Conditions {
    // Empty once trimmed means no text condition.
    QString needle;
    // A set, so a tag listed twice in the filter counts once in the size test of passes().
    QSet<QUuid> tagIDs;
};

Conditions conditionsOf(const SavedItemFilter& filter)
{
    // Kept in a local so that begin() and end() belong to the same list even if tagIDs() returns a
    // new one at each call.
    const QList<QUuid> tags = filter.tagIDs();
    return { filter.searchText().trimmed(), QSet<QUuid>(tags.begin(), tags.end()) };
}

// The searched fields joined by one space; absent ones are left out with their separator, empty
// ones stay, so the needle's inner spaces must match the joins.
QString haystack(const WarrantyItem& item)
{
    // Title "Drill", an empty brand and model "D 20" start the text as "Drill  D 20" with two
    // spaces, so the needle "D 20" is found but "Drill D" is not. A needle may also match across
    // the join of two neighbouring fields.
    QStringList fields { item.title(), item.brandName() };
    if (const auto model = item.modelNumber())
        fields.append(*model);
    if (const auto serial = item.serialNumber())
        fields.append(*serial);
    fields.append(item.vendorName());
    if (const auto* manufacturer = item.manufacturer())
        fields.append(manufacturer->name());
    if (const auto receipt = item.receiptOCRText())
        fields.append(*receipt);
    return fields.join(QLatin1Char(' '));
}

bool passes(const SavedItemFilter& filter, const Conditions& conditions, const WarrantyItem& item, const QDateTime& now,
    const Calendar& calendar)
{
    // No filter setting lifts this test: an item that is not active is refused whatever the filter
    // asks.
    if (item.lifecycle() != LifecycleStatus::active)
        return false;
    if (!conditions.needle.isEmpty() && !TextKit::localizedCaseInsensitiveContains(haystack(item), conditions.needle))
        return false;
    if (const auto status = filter.status(); status && item.status(now, calendar) != *status)
        return false;
    if (const auto categoryID = filter.categoryID()) {
        // Once a category is asked for, an item without one is refused; brand and vendor below
        // follow the same rule.
        const auto* category = item.categoryEntity();
        if (!category || category->id() != *categoryID)
            return false;
    }
    if (const auto brandID = filter.brandID()) {
        const auto* brand = item.brandEntity();
        if (!brand || brand->id() != *brandID)
            return false;
    }
    if (const auto vendorID = filter.vendorID()) {
        const auto* vendor = item.vendorEntity();
        if (!vendor || vendor->id() != *vendorID)
            return false;
    }
    if (!conditions.tagIDs.isEmpty()) {
        const QList<ItemTag*> tags = item.tags();
        // A cheap early refusal: fewer entries than asked tags cannot cover them all. Null or
        // repeated entries only make the list longer, so they cannot cause a wrong refusal here;
        // the set below settles the exact answer.
        if (tags.size() < conditions.tagIDs.size())
            return false;
        QSet<QUuid> carried;
        for (const ItemTag* tag : tags)
            if (tag)
                carried.insert(tag->id());
        // Tests inclusion of the whole set, so each asked tag must be carried. With A and B asked,
        // an item tagged A, B, C passes, while one tagged A, C gets past the size test and fails
        // here.
        if (!carried.contains(conditions.tagIDs))
            return false;
    }
    if (const auto window = filter.expirationWindowDays(); window && *window >= 0) {
        const qint64 days = item.daysRemaining(now, calendar);
        // Both ends are included: a window of 30 keeps items with 0 to 30 days left and refuses -1
        // and 31, and a window of 0 keeps only those with 0 days left.
        if (days < 0 || days > *window)
            return false;
    }
    return true;
}

// The tie-break every item list shares: title, then the canonical text of the id.
bool byTitle(const WarrantyItem& a, const WarrantyItem& b)
{
    return WarrantyItemOrdering::byTitle(&a, &b);
}

// A cost that is not a number would break the ordering; it sorts after every real amount.
double costKey(const WarrantyItem& item)
{
    const double cost = item.totalCost();
    // NaN is neither above nor below an amount, so it would seem tied with both 200 and 50, which
    // are not tied with each other; std::sort does not allow that. With this key, 50, NaN and 200
    // come out as 200, 50, NaN, and two NaN costs compare equal and go on to the title.
    return std::isnan(cost) ? -std::numeric_limits<double>::infinity() : cost;
}

} // namespace

namespace SavedItemFilterService
{

void validate(const SavedItemFilter& filter)
{
    // Only a trimmed copy is tested; the stored name keeps its outer white space.
    if (filter.name().trimmed().isEmpty())
        throw SavedItemFilterError::emptyName();
    if (const auto window = filter.expirationWindowDays(); window && *window < 0)
        throw SavedItemFilterError::invalidExpirationWindow();
}

bool matches(const SavedItemFilter& filter, const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    // Works the conditions out again at each call; for a whole list, apply() does it once.
    return passes(filter, conditionsOf(filter), item, now, calendar);
}

// The returned function dereferences both pointers unchecked, so callers must leave out null items
// first, as apply() does.
std::function<bool(const WarrantyItem*, const WarrantyItem*)> comparator(
    SavedItemFilterSort sort, const Calendar& calendar)
{
    switch (sort) {
    case SavedItemFilterSort::expirationAscending:
        // The calendar is captured by copy, so the function may outlive the reference passed in.
        return [calendar](const WarrantyItem* a, const WarrantyItem* b) {
            const QDateTime ea = a->effectiveExpirationDate(calendar);
            const QDateTime eb = b->effectiveExpirationDate(calendar);
            return ea != eb ? ea < eb : byTitle(*a, *b);
        };
    case SavedItemFilterSort::purchaseDateDescending:
        return [](const WarrantyItem* a, const WarrantyItem* b) {
            const QDateTime pa = a->purchaseDate();
            const QDateTime pb = b->purchaseDate();
            return pa != pb ? pa > pb : byTitle(*a, *b);
        };
    case SavedItemFilterSort::titleAscending:
        return [](const WarrantyItem* a, const WarrantyItem* b) { return byTitle(*a, *b); };
    case SavedItemFilterSort::valueDescending:
        return [](const WarrantyItem* a, const WarrantyItem* b) {
            const double ca = costKey(*a);
            const double cb = costKey(*b);
            return ca != cb ? ca > cb : byTitle(*a, *b);
        };
    }
    // Reached when the value matches none of the cases above; the order is then by title.
    return [](const WarrantyItem* a, const WarrantyItem* b) { return byTitle(*a, *b); };
}

QList<WarrantyItem*> apply(
    const SavedItemFilter& filter, const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    const Conditions conditions = conditionsOf(filter);
    QList<WarrantyItem*> kept;
    for (WarrantyItem* item : items)
        if (item && passes(filter, conditions, *item, now, calendar))
            kept.append(item);
    // An unstable sort is enough because the comparator's tie-break goes down to the id.
    std::sort(kept.begin(), kept.end(), comparator(filter.sort(), calendar));
    return kept;
}

} // namespace SavedItemFilterService
