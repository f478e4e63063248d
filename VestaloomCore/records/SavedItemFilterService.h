// SavedItemFilterService: whether a saved search may be stored, which items it selects and in which order.
#pragma once

#include "calendar/Calendar.h"
#include "model/SavedItemFilter.h"
#include "model/SavedItemFilterSort.h"
#include "model/WarrantyItem.h"
#include "records/SavedItemFilterError.h"

#include <QDateTime>
#include <QList>
#include <functional>

// Stateless; every date rule takes the current date and the calendar, so a saved search can be
// evaluated at any date. Main thread, where the item records live.
namespace SavedItemFilterService
{

// Throws emptyName when the name is only white space, else invalidExpirationWindow when a window
// is present and below 0. Nothing else is checked.
void validate(const SavedItemFilter& filter);

// The active items that pass every condition of the filter at `now`, in the filter's order.
// Never throws. A window below 0 (one that bypassed validation) sets no condition.
QList<WarrantyItem*> apply(
    const SavedItemFilter& filter, const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

// Whether one item passes the filter's conditions at `now` (the steps apply() keeps items by).
bool matches(const SavedItemFilter& filter, const WarrantyItem& item, const QDateTime& now, const Calendar& calendar);

// Whether a comes before b in the given order: the order's key (earliest effective expiry,
// latest purchase, none, highest total cost), then the title in the localised standard order,
// then the text of the id. A complete order that does not depend on the input order.
std::function<bool(const WarrantyItem*, const WarrantyItem*)> comparator(
    SavedItemFilterSort sort, const Calendar& calendar);

} // namespace SavedItemFilterService
