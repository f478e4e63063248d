// One all-day calendar event to create or update, identified by its URL.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

class Calendar;

struct WarrantyCalendarEventPlan {
    // The whole day of `date` in a calendar: from its start to the start of the next day.
    struct Interval {
        QDateTime start;
        QDateTime end;
        friend bool operator==(const Interval&, const Interval&) = default;
    };

    // The item link with a query naming the deadline ("?event=expiration",
    // "?event=warranty-<UUID>", "?event=renewal-<UUID>"): the same deadline is always the same event.
    QUrl url;
    QString title;
    QString notes;
    QDateTime date; // only its day counts
    QList<qint64> alertLeadDays; // in the order given, repeats kept

    // Ends where it starts when the calendar cannot add the day.
    Interval interval(const Calendar& calendar) const;
    // One alarm per lead day, in seconds relative to the event's start: -(d × 86,400).
    QList<qint64> alarmOffsets() const;

    friend bool operator==(const WarrantyCalendarEventPlan&, const WarrantyCalendarEventPlan&) = default;
};
