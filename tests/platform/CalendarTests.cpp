// Tests of Calendar: month and day arithmetic, daylight-saving days, differences and week rules.
#include "calendar/Calendar.h"

#include <gtest/gtest.h>

namespace
{

// Pins down the calendar's arithmetic with fixed dates, mostly in the Paris zone, whose clock
// changes give days of 23 and 25 hours. Tables of named cases run through one loop per test, and
// SCOPED_TRACE adds the case's name to a failure. Expected instants are written in UTC where a
// wall time is skipped or repeated, because the local time alone would be ambiguous there.
const QTimeZone kParis("Europe/Paris");

QDateTime paris(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kParis);
}

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

struct MonthCase {
    const char* name;
    QDate start;
    int months;
    QDate expected;
};

TEST(Calendar, AddingMonthsClampsToTheMonthEndAndKeepsTheWallTime)
{
    // The clamp applies to the final month only: 31 January plus 2 months is 31 March, whereas two
    // single steps would pass through 29 February and end on 29 March.
    const MonthCase cases[] = {
        { "31 January + 1 in a leap year", { 2024, 1, 31 }, 1, { 2024, 2, 29 } },
        { "31 January + 1 in a common year", { 2023, 1, 31 }, 1, { 2023, 2, 28 } },
        { "29 February + 12", { 2024, 2, 29 }, 12, { 2025, 2, 28 } },
        { "29 February + 48 lands on a leap day", { 2024, 2, 29 }, 48, { 2028, 2, 29 } },
        { "31 January + 2 does not carry the clamp", { 2024, 1, 31 }, 2, { 2024, 3, 31 } },
        { "31 October + 1", { 2024, 10, 31 }, 1, { 2024, 11, 30 } },
        { "31 March - 1", { 2024, 3, 31 }, -1, { 2024, 2, 29 } },
        { "15 December + 1 crosses the year", { 2024, 12, 15 }, 1, { 2025, 1, 15 } },
        { "15 January - 13", { 2024, 1, 15 }, -13, { 2022, 12, 15 } },
    };
    const Calendar calendar(kParis);
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An odd time with seconds shows that the whole wall time is carried over, not just the
        // hour.
        const QDateTime start(c.start, QTime(9, 45, 30), kParis);
        const std::optional<QDateTime> result = calendar.addingMonths(c.months, start);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(calendar.date(*result), c.expected);
        EXPECT_EQ(result->toTimeZone(kParis).time(), QTime(9, 45, 30));
    }
}

TEST(Calendar, AddingDaysAcrossDaylightSavingChangesKeepsNoon)
{
    const Calendar calendar(kParis);

    // Given noon the day before the spring change (a 23-hour day)
    const QDateTime beforeSpring = paris(2024, 3, 30, 12);
    const QDateTime afterSpring = calendar.addingDays(1, beforeSpring).value();
    EXPECT_EQ(afterSpring, paris(2024, 3, 31, 12));
    // Only 23 hours pass between the two noons; adding 24 hours would have given 13:00.
    EXPECT_EQ(beforeSpring.secsTo(afterSpring), 23 * 3600);

    // Given noon the day before the autumn change (a 25-hour day)
    const QDateTime beforeAutumn = paris(2024, 10, 26, 12);
    const QDateTime afterAutumn = calendar.addingDays(1, beforeAutumn).value();
    EXPECT_EQ(afterAutumn, paris(2024, 10, 27, 12));
    // Here 25 hours pass; adding 24 would have given 11:00.
    EXPECT_EQ(beforeAutumn.secsTo(afterAutumn), 25 * 3600);

    // Going back over the change keeps noon as well
    EXPECT_EQ(calendar.addingDays(-7, paris(2024, 4, 3, 12)).value(), paris(2024, 3, 27, 12));
    // The month also spans the spring change, so noon is kept although the offset from UTC
    // differs.
    EXPECT_EQ(calendar.addingMonths(1, paris(2024, 3, 15, 12)).value(), paris(2024, 4, 15, 12));
}

TEST(Calendar, SkippedWallTimeMovesForwardAndRepeatedWallTimeTakesTheFirst)
{
    const Calendar calendar(kParis);

    // 02:30 does not exist on 31 March 2024 in Paris: it becomes 03:30 summer time
    EXPECT_EQ(calendar.makeDate(2024, 3, 31, 2, 30).value(), utc(2024, 3, 31, 1, 30));
    // 01:30 UTC is 03:30 in summer time: the skipped time moves on by the missing hour, whether it
    // is named directly or reached by adding a day.
    EXPECT_EQ(calendar.addingDays(1, paris(2024, 3, 30, 2, 30)).value(), utc(2024, 3, 31, 1, 30));

    // 02:30 happens twice on 27 October 2024: moving forward gives the first (summer time) one,
    // moving back the last (winter time) one
    EXPECT_EQ(calendar.makeDate(2024, 10, 27, 2, 30).value(), utc(2024, 10, 27, 0, 30));
    EXPECT_EQ(calendar.addingDays(1, paris(2024, 10, 26, 2, 30)).value(), utc(2024, 10, 27, 0, 30));
    // The two 02:30s are 00:30 UTC in summer time and 01:30 UTC in winter time, so the sign of the
    // step decides which one is returned.
    EXPECT_EQ(calendar.addingDays(-1, paris(2024, 10, 28, 2, 30)).value(), utc(2024, 10, 27, 1, 30));
}

TEST(Calendar, MakeDateRefusesInvalidDays)
{
    const Calendar calendar(kParis);
    // An impossible day is refused and not rolled over to 1 March.
    EXPECT_FALSE(calendar.makeDate(2023, 2, 29).has_value());
    EXPECT_FALSE(calendar.makeDate(2024, 13, 1).has_value());
    // Hour 24 is not accepted as midnight of the next day.
    EXPECT_FALSE(calendar.makeDate(2024, 1, 1, 24).has_value());
    EXPECT_EQ(calendar.makeDate(2024, 2, 29, 8, 15).value(), paris(2024, 2, 29, 8, 15));
}

struct DifferenceCase {
    const char* name;
    QDateTime from;
    QDateTime to;
    qint64 expected;
};

// Days are counted by wall time, so noon to noon is one day even when 23 hours pass. From 10
// January 12:00 back to 7 January 18:00 is 2.75 days, which gives -2 and not -3.
TEST(Calendar, DaysBetweenCountsWholeWallTimeDaysTruncatedTowardZero)
{
    const DifferenceCase cases[] = {
        { "across the 23-hour day", paris(2024, 3, 30, 12), paris(2024, 3, 31, 12), 1 },
        { "across the 25-hour day", paris(2024, 10, 26, 12), paris(2024, 10, 27, 12), 1 },
        { "one minute short of a day", paris(2024, 3, 30, 12), paris(2024, 3, 31, 11, 59), 0 },
        { "late evening to early morning", paris(2024, 5, 1, 23), paris(2024, 5, 2, 1), 0 },
        { "same instant", paris(2024, 5, 1, 8), paris(2024, 5, 1, 8), 0 },
        { "a leap year", paris(2024, 1, 1), paris(2025, 1, 1), 366 },
        { "backwards across the 23-hour day", paris(2024, 3, 31, 12), paris(2024, 3, 30, 12), -1 },
        { "backwards 2.75 days", paris(2024, 1, 10, 12), paris(2024, 1, 7, 18), -2 },
        { "backwards less than a day", paris(2024, 1, 10, 12), paris(2024, 1, 9, 13), 0 },
    };
    const Calendar calendar(kParis);
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calendar.daysBetween(c.from, c.to), c.expected);
    }
}

// A month is whole once the clamped date is reached: 31 January 10:00 plus one month is 29
// February 10:00, so 9:00 that day still gives 0. Backwards from 15 March, one month reaches 15
// February and two would pass 20 January, hence -1.
TEST(Calendar, MonthsBetweenCountsWholeMonthsTruncatedTowardZero)
{
    const DifferenceCase cases[] = {
        { "31 January to 29 February (clamped month is whole)", paris(2024, 1, 31, 10), paris(2024, 2, 29, 10), 1 },
        { "31 January to 29 February an hour early", paris(2024, 1, 31, 10), paris(2024, 2, 29, 9), 0 },
        { "15 January to 14 March", paris(2024, 1, 15), paris(2024, 3, 14), 1 },
        { "two years", paris(2022, 6, 1), paris(2024, 6, 1), 24 },
        { "backwards 1.8 months", paris(2024, 3, 15), paris(2024, 1, 20), -1 },
        { "backwards two months exactly", paris(2024, 3, 15), paris(2024, 1, 15), -2 },
    };
    const Calendar calendar(kParis);
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calendar.monthsBetween(c.from, c.to), c.expected);
    }
}

TEST(Calendar, DaysAreReadInTheCalendarsZone)
{
    const Calendar calendar(kParis);
    const QDateTime lateUtc = utc(2024, 6, 30, 23, 30); // 01:30 on 1 July in Paris
    EXPECT_EQ(calendar.date(lateUtc), QDate(2024, 7, 1));
    EXPECT_TRUE(calendar.isSameDay(lateUtc, paris(2024, 7, 1, 20)));
    EXPECT_EQ(calendar.startOfDay(lateUtc), paris(2024, 7, 1));
    // The same instant is still 30 June in UTC, so the day depends on the calendar's zone and not
    // on the zone the QDateTime carries.
    EXPECT_EQ(Calendar(QTimeZone::utc()).date(lateUtc), QDate(2024, 6, 30));
}

TEST(Calendar, StartOfDayIsTheFirstExistingInstantWhenMidnightIsSkipped)
{
    // Chile moved its clocks from 00:00 to 01:00 on 8 September 2024.
    const QTimeZone santiago("America/Santiago");
    const Calendar calendar(santiago);
    const QDateTime noon(QDate(2024, 9, 8), QTime(12, 0), santiago);
    EXPECT_EQ(calendar.startOfDay(noon), QDateTime(QDate(2024, 9, 8), QTime(1, 0), santiago));
    // QDateTime equality compares instants only, so the wall time is checked on its own as well.
    EXPECT_EQ(calendar.startOfDay(noon).toTimeZone(santiago).time(), QTime(1, 0));
}

TEST(Calendar, WeekRuleComesFromTheLocale)
{
    const Calendar french = Calendar::forLocale(QLocale(QLocale::French, QLocale::France), kParis);
    EXPECT_EQ(french.firstWeekday(), Qt::Monday);
    // Four days is the ISO 8601 rule: a week belongs to the year that holds most of its days.
    EXPECT_EQ(french.minimumDaysInFirstWeek(), 4);

    const Calendar american = Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedStates), kParis);
    EXPECT_EQ(american.firstWeekday(), Qt::Sunday);
    EXPECT_EQ(american.minimumDaysInFirstWeek(), 1);

    // The tests run with fr_FR as the default locale.
    const Calendar current = Calendar::current();
    EXPECT_EQ(current.timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(current.firstWeekday(), Qt::Monday);
    EXPECT_EQ(current.minimumDaysInFirstWeek(), 4);
    // A calendar made without arguments equals the current one, so it too follows the system's
    // zone and the default locale.
    EXPECT_EQ(Calendar(), current);
}

// One day with its week number and week year under both rules.
struct WeekCase {
    const char* name;
    QDate day;
    int frenchWeek;
    int frenchYear;
    int americanWeek;
    int americanYear;
};

// The week from Monday 28 December 2020 has three days in 2021, fewer than the four France asks
// for, so 1 January is in week 53 of 2020. The American rule needs one day, so it is in week 1 of
// 2021, and Sunday 3 January already opens week 2. The week of 30 December 2024 has five days in
// 2025 and so counts as its first.
TEST(Calendar, WeekOfYearFollowsTheWeekRule)
{
    const WeekCase cases[] = {
        { "Friday 1 January 2021", { 2021, 1, 1 }, 53, 2020, 1, 2021 },
        { "Sunday 3 January 2021", { 2021, 1, 3 }, 53, 2020, 2, 2021 },
        { "Monday 4 January 2021", { 2021, 1, 4 }, 1, 2021, 2, 2021 },
        { "Monday 30 December 2024", { 2024, 12, 30 }, 1, 2025, 1, 2025 },
        { "Saturday 28 December 2024", { 2024, 12, 28 }, 52, 2024, 52, 2024 },
        { "Thursday 15 August 2024", { 2024, 8, 15 }, 33, 2024, 33, 2024 },
    };
    const Calendar french = Calendar::forLocale(QLocale(QLocale::French, QLocale::France), kParis);
    const Calendar american = Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedStates), kParis);
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime noon(c.day, QTime(12, 0), kParis);
        // The week's year can differ from the date's own, so it comes back through the pointer;
        // each call overwrites it before it is compared.
        int year = 0;
        EXPECT_EQ(french.weekOfYear(noon, &year), c.frenchWeek);
        EXPECT_EQ(year, c.frenchYear);
        EXPECT_EQ(american.weekOfYear(noon, &year), c.americanWeek);
        EXPECT_EQ(year, c.americanYear);
    }
}

// An invalid QDateTime passes through without a crash: additions give no value and date gives an
// invalid QDate. daysBetween gives 0, the same as for two equal instants, so a caller who must
// tell them apart has to check validity first.
TEST(Calendar, InvalidInstantsGiveNothing)
{
    const Calendar calendar(kParis);
    EXPECT_FALSE(calendar.addingDays(1, QDateTime()).has_value());
    EXPECT_FALSE(calendar.addingMonths(1, QDateTime()).has_value());
    EXPECT_FALSE(calendar.date(QDateTime()).isValid());
    EXPECT_EQ(calendar.daysBetween(QDateTime(), paris(2024, 1, 1)), 0);
}

} // namespace
