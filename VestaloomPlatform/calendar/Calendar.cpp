// A calendar value: a time zone plus the locale's week rule, with the date arithmetic every date rule uses.
#include "calendar/Calendar.h"

#include "i18n/IcuLocale.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <limits>
#include <memory>
#include <unicode/calendar.h>

namespace
{

constexpr qint64 kMsPerDay = 86'400'000;

constexpr qint64 kJulianDayOfEpoch = 2440588;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// ICU knows the minimal days of a locale's first week; looking it up builds a whole ICU
// calendar, so each locale is asked once.
int minimalDaysInFirstWeek(const QLocale& locale)
{
    static QMutex mutex;
    static QHash<QByteArray, int> cache;
    const QByteArray key = IcuLocale::name(locale);
    QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(IcuLocale::from(locale), status));
    const int days = U_SUCCESS(status) && calendar ? calendar->getMinimalDaysInFirstWeek() : 1;
    cache.insert(key, days);
    return days;
}

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Days this far from the epoch (some 8,000 years) are handled in plain milliseconds; the rare
// values beyond go through QDateTime, which also decides what is out of its range.
constexpr qint64 kPlainDays = 3'000'000;

bool isPlainDay(qint64 daysFromEpoch)
{
    return daysFromEpoch > -kPlainDays && daysFromEpoch < kPlainDays;
}

bool isPlainInstant(qint64 ms)
{
    return isPlainDay(ms / kMsPerDay);
}

// A wall time read as if it were UTC, in milliseconds: what QDateTime(day, time, UTC) gives,
// without building the UTC zone each time.
qint64 wallMilliseconds(const QDate& day, const QTime& time)
{
    const qint64 days = day.toJulianDay() - kJulianDayOfEpoch;
    if (isPlainDay(days))
        return days * kMsPerDay + time.msecsSinceStartOfDay();
    return QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
}

// The instant of a wall time in a zone given by its offset function. Qt 6.4 gives an invalid
// value for a skipped wall time and an unspecified one for a repeated wall time, so the instant
// is solved here from the offsets on either side of the day.
template <class OffsetAt>
qint64 instantOfWallTime(qint64 wall, bool lastOfRepeated, const OffsetAt& offsetAt)
{
    const int offsetBefore = offsetAt(wall - kMsPerDay);
    const int offsetAfter = offsetAt(wall + kMsPerDay);
    const qint64 withBefore = wall - qint64(offsetBefore) * 1000;
    if (offsetBefore == offsetAfter && offsetAt(withBefore) == offsetBefore)
        return withBefore;  // no change of offset near this day
    const qint64 withAfter = wall - qint64(offsetAfter) * 1000;
    const bool beforeFits = offsetAt(withBefore) == offsetBefore;
    const bool afterFits = offsetAt(withAfter) == offsetAfter;
    if (beforeFits && afterFits)
        return lastOfRepeated ? std::max(withBefore, withAfter) : std::min(withBefore, withAfter);
    if (afterFits)
        return withAfter;
    // Otherwise the wall time was skipped: reading it with the offset in force before the change
    // moves it forward by the size of the gap (02:30 becomes 03:30), as the platform does.
    return withBefore;
}

// A wall day and time of day.
struct WallTime
{
    QDate day;
    QTime time;
};

// The wall time of local milliseconds within the plain span.
WallTime wallTimeOfLocal(qint64 localMs)
{
    const qint64 days = floorDiv(localMs, kMsPerDay);
    return {QDate::fromJulianDay(days + kJulianDayOfEpoch), QTime::fromMSecsSinceStartOfDay(int(localMs - days * kMsPerDay))};
}

WallTime wallTimeOf(const QDateTime& local)
{
    return {local.date(), local.time()};
}

} // namespace

// Asking QTimeZone for an offset costs microseconds; dashboards ask millions of times. The
// transitions between 1900 and 2200 are read once per zone and searched instead.
struct ZoneOffsets
{
    QTimeZone zone;
    qint64 from = 0;
    qint64 to = 0;
    int initial = 0;
    std::vector<qint64> transitionAt;
    std::vector<int> offsetAfter;
};

namespace
{
std::shared_ptr<const ZoneOffsets> offsetsFor(const QTimeZone& zone)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const ZoneOffsets>> cache;
    const QByteArray key = zone.id();
    QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    auto offsets = std::make_shared<ZoneOffsets>();
    offsets->zone = zone;
    const QDateTime from(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2200, 1, 1), QTime(0, 0), QTimeZone::utc());
    offsets->from = from.toMSecsSinceEpoch();
    offsets->to = to.toMSecsSinceEpoch();
    offsets->initial = zone.offsetFromUtc(from);
    for (const QTimeZone::OffsetData& t : zone.transitions(from, to)) {
        offsets->transitionAt.push_back(t.atUtc.toMSecsSinceEpoch());
        offsets->offsetAfter.push_back(t.offsetFromUtc);
    }
    cache.insert(key, offsets);
    return offsets;
}
} // namespace

int Calendar::offsetAt(qint64 utcMs) const
{
    const ZoneOffsets& o = *m_offsets;
    if (utcMs < o.from || utcMs >= o.to)
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()));
    const auto it = std::upper_bound(o.transitionAt.begin(), o.transitionAt.end(), utcMs);
    if (it == o.transitionAt.begin())
        return o.initial;
    return o.offsetAfter[size_t(it - o.transitionAt.begin() - 1)];
}

// An instant carrying its local offset: it reads as the zone's wall time without a zone lookup.
QDateTime Calendar::instantAt(qint64 utcMs) const
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, offsetAt(utcMs));
}

Calendar::Calendar()
    : Calendar(current())
{
}

Calendar::Calendar(const QTimeZone& zone, Qt::DayOfWeek firstWeekday, int minimumDaysInFirstWeek)
    : m_zone(zone.isValid() ? zone : QTimeZone::utc())
    , m_firstWeekday(firstWeekday)
    , m_minimumDaysInFirstWeek(std::clamp(minimumDaysInFirstWeek, 1, 7))
    , m_offsets(offsetsFor(m_zone))
{
}

Calendar Calendar::current()
{
    return forLocale(QLocale(), QTimeZone::systemTimeZone());
}

Calendar Calendar::forLocale(const QLocale& locale, const QTimeZone& zone)
{
    return Calendar(zone, locale.firstDayOfWeek(), minimalDaysInFirstWeek(locale));
}

QDate Calendar::date(const QDateTime& instant) const
{
    if (!instant.isValid())
        return {};
    const qint64 utc = instant.toMSecsSinceEpoch();
    const qint64 local = utc + qint64(offsetAt(utc)) * 1000;
    return QDate::fromJulianDay(floorDiv(local, kMsPerDay) + kJulianDayOfEpoch);
}

QDateTime Calendar::atWallTime(const QDate& day, const QTime& time, RepeatedWallTime repeated) const
{
    if (!day.isValid() || !time.isValid())
        return {};
    const auto offsetAt = [this](qint64 utcMs) { return this->offsetAt(utcMs); };
    return instantAt(
        instantOfWallTime(wallMilliseconds(day, time), repeated == RepeatedWallTime::Last, offsetAt));
}

std::optional<QDateTime> Calendar::makeDate(int year, int month, int day, int hour, int minute, int second) const
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result = atWallTime(date, time);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> Calendar::addingMonths(int months, const QDateTime& instant) const
{
    if (!instant.isValid())
        return std::nullopt;
    if (months == 0)
        return instant;
    const qint64 utc = instant.toMSecsSinceEpoch();
    const WallTime local
        = isPlainInstant(utc) ? wallTimeOfLocal(utc + qint64(offsetAt(utc)) * 1000) : wallTimeOf(instantAt(utc));
    // QDate::addMonths clamps the day to the target month's last day.
    const QDate day = local.day.addMonths(months);
    // Moving forward lands on the first of two repeated wall times, moving back on the last,
    // so that a step never jumps over the instant it started from.
    const QDateTime result
        = atWallTime(day, local.time, months > 0 ? RepeatedWallTime::First : RepeatedWallTime::Last);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> Calendar::addingDays(int days, const QDateTime& instant) const
{
    if (!instant.isValid())
        return std::nullopt;
    if (days == 0)
        return instant;
    const qint64 utc = instant.toMSecsSinceEpoch();
    const WallTime local
        = isPlainInstant(utc) ? wallTimeOfLocal(utc + qint64(offsetAt(utc)) * 1000) : wallTimeOf(instantAt(utc));
    const QDate day = local.day.addDays(days);
    const QDateTime result = atWallTime(day, local.time, days > 0 ? RepeatedWallTime::First : RepeatedWallTime::Last);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QDateTime Calendar::startOfDay(const QDateTime& instant) const
{
    const QDate day = date(instant);
    if (!day.isValid())
        return {};
    // A skipped midnight moves forward to the first instant of the day, as QDate::startOfDay does.
    return atWallTime(day, QTime(0, 0));
}

qint64 Calendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Start from the difference of calendar days, then step back while adding that many days to
    // `from` (wall time kept) passes `to`: the whole days elapsed, however long each one was.
    qint64 days = date(from).daysTo(date(to));
    const qint64 fromUtc = from.toMSecsSinceEpoch();
    const qint64 toUtc = to.toMSecsSinceEpoch();
    if (isPlainInstant(fromUtc) && isPlainInstant(toUtc)) {
        // The same steps in milliseconds: every date reached here exists, so none is missing.
        const auto offsetAt = [this](qint64 utcMs) { return this->offsetAt(utcMs); };
        const qint64 fromLocal = fromUtc + qint64(offsetAt(fromUtc)) * 1000;
        const qint64 fromDay = floorDiv(fromLocal, kMsPerDay);
        const qint64 timeOfDay = fromLocal - fromDay * kMsPerDay;
        while (days != 0) {
            const qint64 reached = instantOfWallTime((fromDay + days) * kMsPerDay + timeOfDay, days < 0, offsetAt);
            if (days > 0 ? reached <= toUtc : reached >= toUtc)
                break;
            days += days > 0 ? -1 : 1;
        }
        return days;
    }
    while (days != 0) {
        const std::optional<QDateTime> reached = addingDays(clampToInt(days), from);
        const bool passes = !reached || (days > 0 ? *reached > to : *reached < to);
        if (!passes)
            break;
        days += days > 0 ? -1 : 1;
    }
    return days;
}

qint64 Calendar::monthsBetween(const QDateTime& from, const QDateTime& to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDate start = date(from);
    const QDate end = date(to);
    qint64 months = (qint64(end.year()) * 12 + end.month()) - (qint64(start.year()) * 12 + start.month());
    const qint64 fromUtc = from.toMSecsSinceEpoch();
    const qint64 toUtc = to.toMSecsSinceEpoch();
    if (isPlainInstant(fromUtc) && isPlainInstant(toUtc)) {
        // The same steps in milliseconds: every date reached here exists, so none is missing.
        const auto offsetAt = [this](qint64 utcMs) { return this->offsetAt(utcMs); };
        const WallTime local = wallTimeOfLocal(fromUtc + qint64(offsetAt(fromUtc)) * 1000);
        const qint64 timeOfDay = local.time.msecsSinceStartOfDay();
        while (months != 0) {
            const qint64 day = local.day.addMonths(int(months)).toJulianDay() - kJulianDayOfEpoch;
            const qint64 reached = instantOfWallTime(day * kMsPerDay + timeOfDay, months < 0, offsetAt);
            if (months > 0 ? reached <= toUtc : reached >= toUtc)
                break;
            months += months > 0 ? -1 : 1;
        }
        return months;
    }
    while (months != 0) {
        const std::optional<QDateTime> reached = addingMonths(clampToInt(months), from);
        const bool passes = !reached || (months > 0 ? *reached > to : *reached < to);
        if (!passes)
            break;
        months += months > 0 ? -1 : 1;
    }
    return months;
}

int Calendar::weekOfYear(const QDateTime& instant, int* yearForWeek) const
{
    const QDate day = date(instant);
    if (!day.isValid()) {
        if (yearForWeek)
            *yearForWeek = 0;
        return 0;
    }
    const auto weekStart
        = [this](const QDate& d) { return d.addDays(-((d.dayOfWeek() - int(m_firstWeekday) + 7) % 7)); };
    // Week 1 is the first week that has at least the minimal number of its days in the year.
    const auto firstWeekStart = [&](int year) {
        const QDate january1(year, 1, 1);
        const QDate start = weekStart(january1);
        const qint64 daysInYear = 7 - start.daysTo(january1);
        return daysInYear >= m_minimumDaysInFirstWeek ? start : start.addDays(7);
    };

    int year = day.year();
    QDate first = firstWeekStart(year);
    if (day < first) {
        --year;
        first = firstWeekStart(year);
    } else if (const QDate next = firstWeekStart(year + 1); day >= next) {
        ++year;
        first = next;
    }
    if (yearForWeek)
        *yearForWeek = year;
    return int(first.daysTo(day) / 7) + 1;
}
