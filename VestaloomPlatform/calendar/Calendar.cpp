// A calendar value: a time zone plus the locale's week rule, with the date arithmetic every date rule uses.
#include "calendar/Calendar.h"

#include "calendar/CivilDays.h"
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

// Instants within some 8,000 years of 1970 are worked out in plain milliseconds and day
// numbers, without building QDateTime values on the way; rarer ones go through QDate and
// QDateTime, which also decide what lies outside their range.
constexpr qint64 kPlainDays = 3'000'000;

bool isPlainDay(qint64 daysFromEpoch)
{
    return daysFromEpoch > -kPlainDays && daysFromEpoch < kPlainDays;
}

bool isPlainInstant(qint64 ms)
{
    return isPlainDay(ms / kMsPerDay);
}

// A wall time of the plain span: days since 1 January 1970 and milliseconds into the day.
struct PlainWall {
    qint64 day;
    qint64 time;
};

PlainWall plainWall(qint64 localMs)
{
    const qint64 day = floorDiv(localMs, kMsPerDay);
    return { day, localMs - day * kMsPerDay };
}

int daysInMonth(qint64 year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    return lengths[month - 1];
}

// QDate::addMonths on a day number: the day of month is clamped to the target month's length.
// Only between years 1 and 9999, where no year 0 needs skipping; elsewhere nothing, and the
// caller asks QDate.
std::optional<qint64> plainAddMonths(qint64 day, qint64 months)
{
    const CivilDate start = civilFromDays(day);
    if (start.year < 1 || start.year > 9999 || months < -12 * 10000 || months > 12 * 10000)
        return std::nullopt;
    const qint64 index = start.year * 12 + (start.month - 1) + months;
    const qint64 year = floorDiv(index, 12);
    if (year < 1 || year > 9999)
        return std::nullopt;
    const int month = int(index - year * 12) + 1;
    return daysFromCivil(year, month, std::min(start.day, daysInMonth(year, month)));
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

} // namespace

// Asking QTimeZone for an offset costs microseconds; dashboards ask millions of times. The
// transitions between 1900 and 2200 are read once per zone; an index by spans of 2^31 ms
// (about 25 days) points at the first transition of each span, so a look-up reads one or two.
struct ZoneOffsets {
    static constexpr int spanShift = 31;

    QTimeZone zone;
    qint64 from = 0;
    qint64 to = 0;
    int initial = 0;
    std::vector<qint64> transitionAt;
    std::vector<int> offsetAfter;
    std::vector<quint32> firstTransitionOfSpan;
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
    const qint64 spans = ((offsets->to - offsets->from) >> ZoneOffsets::spanShift) + 1;
    offsets->firstTransitionOfSpan.reserve(size_t(spans));
    for (qint64 span = 0; span < spans; ++span) {
        const qint64 start = offsets->from + (span << ZoneOffsets::spanShift);
        const auto first = std::lower_bound(offsets->transitionAt.begin(), offsets->transitionAt.end(), start);
        offsets->firstTransitionOfSpan.push_back(quint32(first - offsets->transitionAt.begin()));
    }
    cache.insert(key, offsets);
    return offsets;
}

// An instant with the zone's offset in force at it.
struct ZonedInstant {
    qint64 utc;
    int offset;
};

// An instant carrying its local offset: it reads as the zone's wall time without a zone lookup.
QDateTime carryingOffset(const ZonedInstant& instant)
{
    return QDateTime::fromMSecsSinceEpoch(instant.utc, Qt::OffsetFromUTC, instant.offset);
}

// The offsets of a calendar's zone: the cached transitions inside their years, the zone itself
// outside them.
class ZoneView
{
public:
    ZoneView(const ZoneOffsets& offsets, const QTimeZone& zone)
        : m_offsets(offsets)
        , m_zone(zone)
    {
    }

    int offsetAt(qint64 utcMs) const
    {
        if (utcMs < m_offsets.from || utcMs >= m_offsets.to)
            return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()));
        return cachedSpanAt(utcMs).offset;
    }

    // The instant of a wall time (milliseconds, read as if UTC). Qt 6.4 gives an invalid value
    // for a skipped wall time and an unspecified one for a repeated wall time, so the instant is
    // solved here from the offsets on either side of the day.
    ZonedInstant instantOfWallTime(qint64 wall, bool lastOfRepeated) const
    {
        // Most days lie well inside one stretch of a single offset: one look-up settles them.
        if (wall - kMsPerDay >= m_offsets.from && wall + kMsPerDay < m_offsets.to) {
            const Span span = cachedSpanAt(wall - kMsPerDay);
            if (wall + kMsPerDay < span.end && qAbs(span.offset) < 86'400)
                return { wall - qint64(span.offset) * 1000, span.offset };
        }
        const int offsetBefore = offsetAt(wall - kMsPerDay);
        const int offsetAfter = offsetAt(wall + kMsPerDay);
        const qint64 withBefore = wall - qint64(offsetBefore) * 1000;
        const int atBefore = offsetAt(withBefore);
        if (offsetBefore == offsetAfter && atBefore == offsetBefore)
            return { withBefore, atBefore }; // no change of offset near this day
        const qint64 withAfter = wall - qint64(offsetAfter) * 1000;
        const int atAfter = offsetAt(withAfter);
        const bool beforeFits = atBefore == offsetBefore;
        const bool afterFits = atAfter == offsetAfter;
        if (beforeFits && afterFits) {
            const bool takeBefore = lastOfRepeated ? withBefore >= withAfter : withBefore <= withAfter;
            return takeBefore ? ZonedInstant { withBefore, atBefore } : ZonedInstant { withAfter, atAfter };
        }
        if (afterFits)
            return { withAfter, atAfter };
        // Otherwise the wall time was skipped: reading it with the offset in force before the
        // change moves it forward by the size of the gap (02:30 becomes 03:30), as the platform does.
        return { withBefore, atBefore };
    }

    // The wall time of an instant of the plain span.
    PlainWall plainWallAt(qint64 utcMs) const { return plainWall(utcMs + qint64(offsetAt(utcMs)) * 1000); }

private:
    // A stretch of time inside the cached years over which the offset does not change.
    struct Span {
        int offset;
        qint64 end;
    };

    Span cachedSpanAt(qint64 utcMs) const
    {
        const ZoneOffsets& o = m_offsets;
        // Every transition before the span's first one lies before utcMs: step past the rest.
        size_t next = o.firstTransitionOfSpan[size_t((utcMs - o.from) >> ZoneOffsets::spanShift)];
        while (next < o.transitionAt.size() && o.transitionAt[next] <= utcMs)
            ++next;
        return { next == 0 ? o.initial : o.offsetAfter[next - 1],
            next < o.transitionAt.size() ? std::min(o.transitionAt[next], o.to) : o.to };
    }

    const ZoneOffsets& m_offsets;
    const QTimeZone& m_zone;
};
} // namespace

int Calendar::offsetAt(qint64 utcMs) const
{
    return ZoneView(*m_offsets, m_zone).offsetAt(utcMs);
}

QDateTime Calendar::instantAt(qint64 utcMs) const
{
    return carryingOffset({ utcMs, offsetAt(utcMs) });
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
    const ZoneView zone(*m_offsets, m_zone);
    return carryingOffset(zone.instantOfWallTime(wallMilliseconds(day, time), repeated == RepeatedWallTime::Last));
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
    // Moving forward lands on the first of two repeated wall times, moving back on the last,
    // so that a step never jumps over the instant it started from.
    const qint64 utc = instant.toMSecsSinceEpoch();
    if (isPlainInstant(utc)) {
        const ZoneView zone(*m_offsets, m_zone);
        const PlainWall local = zone.plainWallAt(utc);
        if (const std::optional<qint64> day = plainAddMonths(local.day, months))
            return carryingOffset(zone.instantOfWallTime(*day * kMsPerDay + local.time, months < 0));
    }
    const QDateTime local = instantAt(utc);
    // QDate::addMonths clamps the day to the target month's last day.
    const QDate day = local.date().addMonths(months);
    const QDateTime result
        = atWallTime(day, local.time(), months > 0 ? RepeatedWallTime::First : RepeatedWallTime::Last);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<qint64> Calendar::addingMonths(int months, qint64 utcMs) const
{
    if (months != 0 && isPlainInstant(utcMs)) {
        const ZoneView zone(*m_offsets, m_zone);
        const PlainWall local = zone.plainWallAt(utcMs);
        if (const std::optional<qint64> day = plainAddMonths(local.day, months))
            return zone.instantOfWallTime(*day * kMsPerDay + local.time, months < 0).utc;
    }
    const std::optional<QDateTime> result = addingMonths(months, QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    if (!result || !result->isValid())
        return std::nullopt;
    return result->toMSecsSinceEpoch();
}

std::optional<QDateTime> Calendar::addingDays(int days, const QDateTime& instant) const
{
    if (!instant.isValid())
        return std::nullopt;
    if (days == 0)
        return instant;
    const qint64 utc = instant.toMSecsSinceEpoch();
    if (isPlainInstant(utc) && isPlainDay(days)) {
        const ZoneView zone(*m_offsets, m_zone);
        const PlainWall local = zone.plainWallAt(utc);
        if (isPlainDay(local.day + days))
            return carryingOffset(zone.instantOfWallTime((local.day + days) * kMsPerDay + local.time, days < 0));
    }
    const QDateTime local = instantAt(utc);
    const QDate day = local.date().addDays(days);
    const QDateTime result = atWallTime(day, local.time(), days > 0 ? RepeatedWallTime::First : RepeatedWallTime::Last);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QDateTime Calendar::startOfDay(const QDateTime& instant) const
{
    // A skipped midnight moves forward to the first instant of the day, as QDate::startOfDay does.
    if (instant.isValid()) {
        const qint64 utc = instant.toMSecsSinceEpoch();
        if (isPlainInstant(utc)) {
            const ZoneView zone(*m_offsets, m_zone);
            return carryingOffset(zone.instantOfWallTime(zone.plainWallAt(utc).day * kMsPerDay, false));
        }
    }
    const QDate day = date(instant);
    if (!day.isValid())
        return {};
    return atWallTime(day, QTime(0, 0));
}

qint64 Calendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Start from the difference of calendar days, then step back while adding that many days to
    // `from` (wall time kept) passes `to`: the whole days elapsed, however long each one was.
    const qint64 fromUtc = from.toMSecsSinceEpoch();
    const qint64 toUtc = to.toMSecsSinceEpoch();
    if (isPlainInstant(fromUtc) && isPlainInstant(toUtc)) {
        // Every day reached here exists, so no step is missing.
        const ZoneView zone(*m_offsets, m_zone);
        const PlainWall start = zone.plainWallAt(fromUtc);
        qint64 days = zone.plainWallAt(toUtc).day - start.day;
        while (days != 0) {
            const qint64 reached = zone.instantOfWallTime((start.day + days) * kMsPerDay + start.time, days < 0).utc;
            if (days > 0 ? reached <= toUtc : reached >= toUtc)
                break;
            days += days > 0 ? -1 : 1;
        }
        return days;
    }
    qint64 days = date(from).daysTo(date(to));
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
    const qint64 fromUtc = from.toMSecsSinceEpoch();
    const qint64 toUtc = to.toMSecsSinceEpoch();
    if (isPlainInstant(fromUtc) && isPlainInstant(toUtc)) {
        const ZoneView zone(*m_offsets, m_zone);
        const PlainWall start = zone.plainWallAt(fromUtc);
        const CivilDate startDate = civilFromDays(start.day);
        const CivilDate endDate = civilFromDays(zone.plainWallAt(toUtc).day);
        // Between years 1 and 9999 every month reached is one plainAddMonths gives.
        if (startDate.year >= 1 && startDate.year <= 9999 && endDate.year >= 1 && endDate.year <= 9999) {
            qint64 months = (endDate.year * 12 + endDate.month) - (startDate.year * 12 + startDate.month);
            while (months != 0) {
                const qint64 day = *plainAddMonths(start.day, months);
                const qint64 reached = zone.instantOfWallTime(day * kMsPerDay + start.time, months < 0).utc;
                if (months > 0 ? reached <= toUtc : reached >= toUtc)
                    break;
                months += months > 0 ? -1 : 1;
            }
            return months;
        }
    }
    const QDate start = date(from);
    const QDate end = date(to);
    qint64 months = (qint64(end.year()) * 12 + end.month()) - (qint64(start.year()) * 12 + start.month());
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
