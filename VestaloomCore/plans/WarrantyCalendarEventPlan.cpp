// One all-day calendar event to create or update.
#include "plans/WarrantyCalendarEventPlan.h"

#include "calendar/Calendar.h"

// Derives the event's day from the given calendar and its alarms by plain arithmetic on the lead
// days.
WarrantyCalendarEventPlan::Interval WarrantyCalendarEventPlan::interval(const Calendar& calendar) const
{
    const QDateTime start = calendar.startOfDay(date);
    // The calendar adds the day, because a daylight-saving change can make it 23 or 25 hours long.
    return { start, calendar.addingDays(1, start).value_or(start) };
}

QList<qint64> WarrantyCalendarEventPlan::alarmOffsets() const
{
    QList<qint64> offsets;
    offsets.reserve(alertLeadDays.size());
    // A lead of 7 days gives -604800, and 0 gives the event's start.
    for (const qint64 days : alertLeadDays)
        offsets.append(-days * 86400);
    return offsets;
}
