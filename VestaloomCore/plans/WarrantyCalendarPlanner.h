// Which all-day events the calendar synchronisation keeps in the user's calendar.
#pragma once

#include "plans/WarrantyCalendarEventPlan.h"

#include <QList>
#include <QSet>
#include <QString>

class Calendar;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// A pure computation over the items. Per active item: its final expiry (when it has lead
// days), the end of each recorded warranty, the next renewal of each renewable extension. Past
// deadlines are kept: the calendar shows them too. Plans come in build order (items as given;
// within an item expiry, warranties, renewals).
namespace WarrantyCalendarPlanner
{

// Expiry dates computed with the user's current calendar.
QList<WarrantyCalendarEventPlan> plans(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
QList<WarrantyCalendarEventPlan> plans(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const Calendar& calendar);

// The given event URLs (as stored in the calendar) whose scheme is exactly "vestaloom" and
// that no plan carries any more. Links of any other scheme (events the user or another
// program made) are never returned.
QSet<QString> obsoleteURLs(const QSet<QString>& among, const QList<WarrantyCalendarEventPlan>& activePlans);

} // namespace WarrantyCalendarPlanner
