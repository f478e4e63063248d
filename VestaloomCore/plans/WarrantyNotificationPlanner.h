// Which local notifications remind the user of the warranties, and when.
#pragma once

#include "plans/WarrantyNotificationPlan.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <vector>

class Calendar;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// A pure computation: it schedules nothing and reads no clock. The notification manager removes
// every pending request whose identifier begins with "Vestaloom." and schedules one request per
// plan, so the plans returned here are the whole set of reminders.
//
// Per active item: one reminder per distinct lead day before its coverage ends, one before
// each recorded warranty ends (its own lead day), one 30 days before the end of its expected
// life, one per lead day before each renewable extension's renewal. Fire dates are the anchor
// minus n calendar days, keeping the anchor's time of day (also across a daylight-saving
// change); only those strictly after `now` are kept. The result is ordered by fire date, then
// by identifier.
namespace WarrantyNotificationPlanner
{

QList<WarrantyNotificationPlan> plans(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

// One reminder an item may give, whatever the instant: plans() keeps those that fire after `now`.
struct ItemReminder {
    enum class Kind : quint8 { expiry, warranty, replacement, renewal };
    Kind kind = Kind::expiry;
    qint64 leadDays = 0;
    QDateTime fireDate;
    QUuid reference; // the warranty's or the extension's; null for the item's own reminders
    QString provider; // the warranty's (empty: the item's title stands for it) or the extension's
};

// An item's reminders in the order plans() gives them before ordering, and what their texts need.
struct ItemReminders {
    QUuid itemId;
    QString title;
    std::vector<ItemReminder> reminders; // none for an inactive item
};

ItemReminders reminders(const VestaloomSchemaV5::WarrantyItem& item, const Calendar& calendar);
// Appends the plans of the reminders that fire after `now`, unordered.
void appendPlans(QList<WarrantyNotificationPlan>& plans, const ItemReminders& item, const QDateTime& now);

// Puts plans made apart (the items of a store, a slice at a time) in the order plans() gives.
void order(QList<WarrantyNotificationPlan>& plans);

// The localised verb, a space, then "aujourd’hui" for 0 days or "dans n jour(s)".
QString dayPhrase(qint64 days, const char* verbKey);

} // namespace WarrantyNotificationPlanner
