// The clock: reading the demonstration date argument, and pinning the whole process to it.
#include "base/VestaloomClock.h"
#include "support/ModelPrinting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace
{

// Checks how a reference date is read from the command line and how it then fixes the clock.
// Reading is tested directly, with argument lists and a calendar passed in. Pinning holds for a
// whole process and this one runs unpinned, so the last test starts the same program again with
// the argument and lets a disabled test do the checks there. The parent judges that run by its
// exit code and printed result.
const Calendar paris { QTimeZone("Europe/Paris") };

QDateTime noonInParis(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone("Europe/Paris"));
}

TEST(VestaloomClock, ReadsTheReferenceDateArgumentInItsTwoForms)
{
    EXPECT_EQ(QString(VestaloomClock::referenceDateArgument), "-demo-reference-date");
    EXPECT_EQ(QString(VestaloomClock::referenceDateArgument).size(), 20);

    struct Case {
        const char* why;
        QStringList arguments;
        std::optional<QDateTime> expected;
    };
    const QString flag = VestaloomClock::referenceDateArgument;
    // An accepted date keeps the 4-2-2 layout with dashes and must exist in the calendar: 29
    // February passes for 2024 but not for 2025. In "2025-+6-+1" the text "+6" fills the
    // two-character month and reads as 6, giving 1 June, while a space in the same role is
    // refused. A refused value gives nullopt, and a later valid one doesn't replace it.
    const Case cases[] = {
        { "value as the next argument", { "vestaloom", flag, "2025-06-15" }, noonInParis(2025, 6, 15) },
        { "value after =", { "vestaloom", flag + "=2025-06-15" }, noonInParis(2025, 6, 15) },
        { "among other arguments", { "vestaloom", "-ui-testing", flag, "2024-02-29", "-demo-data" },
            noonInParis(2024, 2, 29) },
        { "leading plus signs read as digits", { "vestaloom", flag + "=2025-+6-+1" }, noonInParis(2025, 6, 1) },
        { "no argument", { "vestaloom" }, std::nullopt },
        { "flag as the last argument", { "vestaloom", flag }, std::nullopt },
        { "empty value after =", { "vestaloom", flag + "=" }, std::nullopt },
        { "the first match decides, even when invalid", { "vestaloom", flag, "2025-13-01", flag + "=2025-06-15" },
            std::nullopt },
        { "29 February of a common year", { "vestaloom", flag, "2025-02-29" }, std::nullopt },
        { "30 February", { "vestaloom", flag, "2025-02-30" }, std::nullopt },
        { "month 13", { "vestaloom", flag, "2025-13-01" }, std::nullopt },
        { "day 00", { "vestaloom", flag, "2025-06-00" }, std::nullopt },
        { "no dashes", { "vestaloom", flag, "20250615" }, std::nullopt },
        { "slashes", { "vestaloom", flag, "2025/06/15" }, std::nullopt },
        { "trailing dash", { "vestaloom", flag, "2025-06-15-" }, std::nullopt },
        { "doubled dash", { "vestaloom", flag, "2025--06-15" }, std::nullopt },
        { "two-digit year", { "vestaloom", flag, "25-06-15" }, std::nullopt },
        { "one-digit day", { "vestaloom", flag, "2025-06-5" }, std::nullopt },
        { "spaces", { "vestaloom", flag, "2025-06- 5" }, std::nullopt },
        { "letters", { "vestaloom", flag, "2025-O6-15" }, std::nullopt },
        { "a prefix that is not the flag", { "vestaloom", "-demo-reference-dates=2025-06-15" }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<QDateTime> date = VestaloomClock::referenceDate(c.arguments, paris);
        // Comparing the optionals checks presence and value together; two QDateTime values are
        // equal when they name the same instant, whatever their zones.
        EXPECT_EQ(date, c.expected);
    }
}

TEST(VestaloomClock, NoonIsReadInTheGivenCalendarsTimeZone)
{
    const Calendar tokyo { QTimeZone("Asia/Tokyo") };
    const std::optional<QDateTime> date
        = VestaloomClock::referenceDate({ "vestaloom", "-demo-reference-date=2025-06-15" }, tokyo);
    // Stops here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(date.has_value());
    // Tokyo is nine hours ahead of UTC, so noon there is 03:00 UTC on the same day.
    EXPECT_EQ(*date, QDateTime(QDate(2025, 6, 15), QTime(3, 0), Qt::UTC));
}

TEST(VestaloomClock, WithoutTheArgumentNowIsTheSystemClock)
{
    // The test program is started without the argument.
    EXPECT_EQ(VestaloomClock::pinned(), std::nullopt);
    // The reading is bracketed by two system times. Both bounds are inclusive because the three
    // calls can fall within the same millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = VestaloomClock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
}

// Read before main(), so before the application object exists, as a static object elsewhere in a
// program may read it; the first read decides for the whole process.
const std::optional<QDateTime> g_readBeforeTheApplication = VestaloomClock::pinned();

// Run only by the test below, in a child process started with the argument.
TEST(VestaloomClock, DISABLED_PinnedProcessChild)
{
    // Running all disabled tests by hand would also reach this one without the date argument, so
    // it skips unless the parent has set the variable.
    if (qEnvironmentVariableIsEmpty("VESTALOOM_CLOCK_CHILD"))
        GTEST_SKIP() << "runs only in the child process started by PinnedForTheWholeProcess";
    const std::optional<QDateTime> pinned = VestaloomClock::pinned();
    ASSERT_TRUE(pinned.has_value());
    // The global was filled during static initialisation, so equality shows that a read made
    // before the application object existed found the same date.
    EXPECT_EQ(g_readBeforeTheApplication, pinned);
    // Worked out again from the application's own arguments and current calendar, which ties the
    // pinned value to the parsing tested above.
    EXPECT_EQ(*pinned, VestaloomClock::referenceDate(QCoreApplication::arguments(), Calendar::current()));
    EXPECT_EQ(Calendar::current().date(*pinned), QDate(2024, 2, 29));
    EXPECT_EQ(VestaloomClock::now(), *pinned);
    // A running clock could give two different values here; a pinned one repeats the same instant.
    EXPECT_EQ(VestaloomClock::now(), VestaloomClock::now());
}

TEST(VestaloomClock, PinnedForTheWholeProcess)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESTALOOM_CLOCK_CHILD", "1");
    // Set before the start so that the child has it from its first static initialiser on, where
    // the clock is already read.
    environment.insert("TZ", "America/Montreal");
    child.setProcessEnvironment(environment);
    // The DISABLED_ prefix keeps the test out of normal runs, so the child needs the flag that
    // admits such tests as well as the filter that selects this one.
    child.start(QCoreApplication::applicationFilePath(),
        { "--gtest_also_run_disabled_tests", "--gtest_filter=VestaloomClock.DISABLED_PinnedProcessChild",
            "-demo-reference-date", "2024-02-29" });
    // False after a minute or when the child could not start; the exit code and output would then
    // mean nothing, so the test ends here.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 isn't enough, since GoogleTest also returns it when the test was skipped or the
    // filter matched nothing. Only a test that really passed is counted in this line.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
