// Calendar arithmetic for analyses over many items, each distinct question asked of the time zone once.
#pragma once

#include "calendar/Calendar.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

// The answers of Calendar, remembered per calendar on the calling thread: a list of items asks
// the same few questions again and again (same purchase instants, same durations, the same
// day of many expiries), and one time-zone conversion costs more than the rest of a dashboard
// rule. Answers are kept across calls, since they depend on nothing but the calendar's time
// zone and the values asked about; a table that grows too large is simply emptied. Dates and
// month additions of instants the calendar answers in plain integers (1901–2198) skip the tables.
class CalendarMemo
{
public:
    explicit CalendarMemo(const Calendar& calendar);
    ~CalendarMemo();
    CalendarMemo(const CalendarMemo&) = delete;
    CalendarMemo& operator=(const CalendarMemo&) = delete;

    const Calendar& calendar() const { return m_calendar; }

    // Calendar::date.
    QDate date(const QDateTime& instant);
    int year(const QDateTime& instant) { return date(instant).year(); }
    // Calendar::startOfDay.
    QDateTime startOfDay(const QDateTime& instant);
    // Calendar::addingMonths, and nothing for a month count outside the int range. The instant
    // comes back in UTC (the same point in time).
    std::optional<QDateTime> addingMonths(qint64 months, const QDateTime& instant);
    // Calendar::monthsBetween, with its month additions taken from the table above.
    qint64 monthsBetween(const QDateTime& from, const QDateTime& to);

    // Empties this thread's tables (for measurements of a first computation).
    static void clearAll();

private:
    struct Tables;
    static std::vector<std::shared_ptr<Tables>>& threadTables();

    Calendar m_calendar;
    std::shared_ptr<Tables> m_tables; // shared so that emptying the list never leaves it dangling
};
