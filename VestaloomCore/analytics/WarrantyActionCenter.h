// The recommended actions of one item, most urgent first.
#pragma once

#include "analytics/WarrantyActionSuggestion.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Checks a warranty about to expire, plans the renewal of paid extensions, points to the stored
// receipt, to the vendor when it can be reached, and to a claim while the item is covered. Read
// only; the item is taken whatever its lifecycle.
namespace WarrantyActionCenter
{

// Ordered by priority (urgent first), then due date (undated last), then `id` in plain text order.
QList<WarrantyActionSuggestion> suggestions(
    const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& now, const Calendar& calendar);

} // namespace WarrantyActionCenter
