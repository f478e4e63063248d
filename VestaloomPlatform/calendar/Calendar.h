// A calendar value: a time zone plus the locale's week rule, with the date arithmetic every date rule uses.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <memory>
#include <optional>

// Gregorian calendar bound to a time zone. Every date rule of the system takes one of these
// as an argument instead of reading the user's settings, so tests pin it.
class Calendar
{
public:
    Calendar(); // the current calendar (same as current())
    explicit Calendar(const QTimeZone& zone, Qt::DayOfWeek firstWeekday = Qt::Monday, int minimumDaysInFirstWeek = 4);

    // The user's calendar: system time zone, week rule of the default locale.
    static Calendar current();
    // Week rule of the given locale (ICU), in the given time zone.
    static Calendar forLocale(const QLocale& locale, const QTimeZone& zone);

    QTimeZone timeZone() const { return m_zone; }
    Qt::DayOfWeek firstWeekday() const { return m_firstWeekday; }
    int minimumDaysInFirstWeek() const { return m_minimumDaysInFirstWeek; }

    // The calendar day (year, month, day) of an instant in this calendar's zone.
    QDate date(const QDateTime& instant) const;
    int year(const QDateTime& instant) const { return date(instant).year(); }
    int month(const QDateTime& instant) const { return date(instant).month(); }

    // Instant of the given wall time in this zone; nothing for an invalid day.
    // A wall time skipped by a daylight-saving change moves forward, as the platform does.
    std::optional<QDateTime> makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    // Adds calendar months or days, keeping the wall time; a day the target month lacks
    // becomes its last day (31 January + 1 month = 28/29 February). No wrapping.
    std::optional<QDateTime> addingMonths(int months, const QDateTime& instant) const;
    std::optional<QDateTime> addingDays(int days, const QDateTime& instant) const;
    // addingMonths on instants in UTC milliseconds, without building a date on the way.
    std::optional<qint64> addingMonths(int months, qint64 utcMs) const;

    // Midnight (or the first existing instant) of the instant's day in this zone.
    QDateTime startOfDay(const QDateTime& instant) const;
    bool isSameDay(const QDateTime& a, const QDateTime& b) const { return date(a) == date(b); }

    // Signed number of whole days from one instant to the other, counted in wall time so a
    // daylight-saving day still counts as one day (truncated toward zero).
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;
    // Signed number of whole months from one instant to the other (truncated toward zero).
    qint64 monthsBetween(const QDateTime& from, const QDateTime& to) const;

    // Week of year and its year under this calendar's week rule.
    int weekOfYear(const QDateTime& instant, int* yearForWeek = nullptr) const;

    friend bool operator==(const Calendar& a, const Calendar& b)
    {
        return a.m_zone == b.m_zone && a.m_firstWeekday == b.m_firstWeekday
            && a.m_minimumDaysInFirstWeek == b.m_minimumDaysInFirstWeek;
    }

private:
    // Which instant a wall time repeated by a daylight-saving change stands for.
    enum class RepeatedWallTime { First, Last };

    QDateTime atWallTime(
        const QDate& day, const QTime& time, RepeatedWallTime repeated = RepeatedWallTime::First) const;

    int offsetAt(qint64 utcMs) const;
    QDateTime instantAt(qint64 utcMs) const;

    QTimeZone m_zone;
    Qt::DayOfWeek m_firstWeekday = Qt::Monday;
    int m_minimumDaysInFirstWeek = 4;
    // The zone's offsets over the years records live in, shared by every calendar of the zone.
    std::shared_ptr<const struct ZoneOffsets> m_offsets;
};
