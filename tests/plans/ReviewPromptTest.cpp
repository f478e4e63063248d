// The review request: the policy's thresholds, the bookkeeping in the defaults and the claim.
#include "plans/ReviewPrompt.h"
#include "plans/ReviewPolicy.h"
#include "plans/ReviewRequestPresenter.h"

#include "defaults/UserDefaults.h"
#include "plans/PlansTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using PlansTest::utc;

namespace
{

// Checks the review request in three layers: the policy's day thresholds as plain numbers, the
// prompt that keeps its dates and count in the defaults, and the presenter that turns a raised
// request into a platform call. An added item raises pendingRequest when the policy finds a
// request due, and claimRequest() then writes the count and date that the next decision reads. The
// prompt tests fill the defaults before building the prompt, because its constructor already
// reads, replaces or removes keys. Time moves only when a test changes the fixture's clock.
struct DueCase {
    const char* name;
    // Whole days since the first launch, not a date.
    qint64 firstLaunch;
    // Whole days since the last request; nothing when no date is known.
    std::optional<qint64> lastRequest;
    qint64 made;
    bool due;
};

TEST(ReviewPolicy, IsDueFromDay15ThenSixtyDaysAfterTheFirstRequestAndNeverAfterTwo)
{
    // The cases sit in pairs on each side of a limit: 14 and 15 days after the launch, 59 and 60
    // after the request. Both limits hold together, so 60 days since a request is not enough on
    // day 14, and a count of one without its date is never due.
    const DueCase cases[] = {
        { "no request, day 14", 14, std::nullopt, 0, false },
        { "no request, day 15", 15, std::nullopt, 0, true },
        { "negative count reads as none", 15, std::nullopt, -1, true },
        { "one request 59 days ago", 200, 59, 1, false },
        { "one request 60 days ago", 200, 60, 1, true },
        { "one request without its date", 200, std::nullopt, 1, false },
        { "one request 60 days ago but day 14", 14, 60, 1, false },
        { "two requests", 500, 400, 2, false },
        { "more than two", 500, 400, 3, false },
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReviewPolicy::isDue(c.firstLaunch, c.lastRequest, c.made), c.due);
    }
}

TEST(ReviewPolicy, CountsWholeDaysNeverNegative)
{
    const QDateTime start = utc(2025, 1, 1, 12);
    // 15 * 86400 - 3600 is 1,292,400 seconds, about 14.96 days: the part day is cut off, not
    // rounded up.
    EXPECT_EQ(ReviewPolicy::daysElapsed(start, start.addSecs(15 * 86400 - 3600)), 14); // 14 days 23 hours
    EXPECT_EQ(ReviewPolicy::daysElapsed(start, start.addSecs(15 * 86400)), 15);
    // An end three days before the start would give -3; it is held at 0.
    EXPECT_EQ(ReviewPolicy::daysElapsed(start, start.addDays(-3)), 0);
}

// A prompt over a throw-away defaults file, with a clock the test moves.
class ReviewPromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its defaults.
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.conf")));
    }
    std::unique_ptr<ReviewPrompt> makePrompt()
    {
        // The lambda reads m_now at each call, so moving the member changes the time for a prompt
        // already built. It captures the fixture, which must therefore outlive the prompt.
        return std::make_unique<ReviewPrompt>(*m_defaults, [this] { return m_now; });
    }

    // Declared before the defaults, so the directory is removed only after the object that uses a
    // file in it is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    QDateTime m_now = utc(2025, 3, 1, 10);
};

TEST_F(ReviewPromptTest, AFreshMachineRecordsItsFirstLaunchAndRaisesNothingOnDayZero)
{
    auto prompt = makePrompt();
    // Nothing but the construction has run yet: building the prompt is what stores the date.
    EXPECT_EQ(m_defaults->dateTimeValue(ReviewPrompt::firstLaunchDateKey), m_now);
    QSignalSpy spy(prompt.get(), &ReviewPrompt::pendingRequestChanged);
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 0);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ReviewPromptTest, AnExistingFirstLaunchDateIsKept)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, utc(2024, 6, 1));
    auto prompt = makePrompt();
    EXPECT_EQ(m_defaults->dateTimeValue(ReviewPrompt::firstLaunchDateKey), utc(2024, 6, 1));
}

TEST_F(ReviewPromptTest, AFirstLaunchValueOfAnotherTypeIsReplacedByToday)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, QStringLiteral("hier"));
    auto prompt = makePrompt();
    EXPECT_EQ(m_defaults->dateTimeValue(ReviewPrompt::firstLaunchDateKey), m_now);
}

TEST_F(ReviewPromptTest, DueAfterFifteenWholeDaysNotAfterFourteenDaysAnd23Hours)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addSecs(-(15 * 86400 - 3600)));
    auto prompt = makePrompt();
    EXPECT_EQ(prompt->daysSinceFirstLaunch(), 14);
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 0);

    // The missing hour makes exactly 15 days. The same prompt must see it, so the elapsed days
    // cannot be computed once and kept.
    m_now = m_now.addSecs(3600);
    EXPECT_EQ(prompt->daysSinceFirstLaunch(), 15);
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 1);
}

TEST_F(ReviewPromptTest, AClaimCountsTheRequestOnceAndCoversEveryItemAdded)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addDays(-15));
    auto prompt = makePrompt();
    QSignalSpy spy(prompt.get(), &ReviewPrompt::pendingRequestChanged);
    prompt->itemAdded();
    prompt->itemAdded();
    // pendingRequest is a running number, not a flag: each item added while a request is due
    // raises it by one and emits the signal again.
    EXPECT_EQ(prompt->pendingRequest(), 2);
    EXPECT_EQ(spy.count(), 2);

    // One claim answers both raises: the stored count becomes 1, not 2, and the next claim finds
    // nothing left to take.
    EXPECT_TRUE(prompt->claimRequest());
    EXPECT_EQ(m_defaults->integerValue(ReviewPrompt::requestsMadeKey), 1);
    EXPECT_EQ(m_defaults->dateTimeValue(ReviewPrompt::lastRequestDateKey), m_now);
    EXPECT_FALSE(prompt->claimRequest());
    EXPECT_EQ(m_defaults->integerValue(ReviewPrompt::requestsMadeKey), 1);

    // Right after the first request, the second is not due.
    prompt->itemAdded();
    // The claim does not reset the number. It stays at 2 because 0 days have passed since the
    // request just stored, short of the 60 needed.
    EXPECT_EQ(prompt->pendingRequest(), 2);
}

TEST_F(ReviewPromptTest, TheSecondRequestComesSixtyDaysAfterTheFirst)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addDays(-200));
    m_defaults->set(ReviewPrompt::requestsMadeKey, 1);
    m_defaults->set(ReviewPrompt::lastRequestDateKey, m_now.addDays(-59));
    auto prompt = makePrompt();
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 0);

    // One more day takes the last request from 59 to 60 days ago, which makes the second request
    // due.
    m_now = m_now.addDays(1);
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 1);
    EXPECT_TRUE(prompt->claimRequest());
    EXPECT_EQ(m_defaults->integerValue(ReviewPrompt::requestsMadeKey), 2);

    // A year later the date alone would allow another request, but two have been made, so the
    // number stays at 1.
    m_now = m_now.addDays(365);
    prompt->itemAdded();
    EXPECT_EQ(prompt->pendingRequest(), 1);
}

TEST_F(ReviewPromptTest, TheStoredCountNeverExceedsTwo)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addDays(-100));
    auto prompt = makePrompt();
    prompt->itemAdded();
    m_defaults->set(ReviewPrompt::requestsMadeKey, 2); // another process made both meanwhile
    // The raise came while the count was 0, so there is still one to claim and the call succeeds;
    // adding one to the stored 2 would give 3, and the count is held at 2.
    EXPECT_TRUE(prompt->claimRequest());
    EXPECT_EQ(m_defaults->integerValue(ReviewPrompt::requestsMadeKey), 2);
}

TEST_F(ReviewPromptTest, AFirstLaunchInTheFutureCountsAsDayZero)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addDays(30));
    auto prompt = makePrompt();
    EXPECT_EQ(prompt->daysSinceFirstLaunch(), 0);
    // Without a stored request the answer is nothing, not 0, which would mean a request made
    // today.
    EXPECT_EQ(prompt->daysSinceLastRequest(), std::nullopt);
}

TEST_F(ReviewPromptTest, TheFormerRuleKeysAreRemovedAndIgnored)
{
    // If these keys were still read, the prompt would report 400 days and two requests; the zeros
    // at the end show that it starts afresh.
    m_defaults->set(QStringLiteral("reviewFirstLaunchDate"), m_now.addDays(-400));
    m_defaults->set(QStringLiteral("reviewRequestsMade"), 2);
    m_defaults->set(QStringLiteral("reviewLastRequestedVersion"), QStringLiteral("1.0"));
    auto prompt = makePrompt();
    for (const char* key : { "reviewFirstLaunchDate", "reviewRequestsMade", "reviewLastRequestedVersion" }) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(m_defaults->contains(QString::fromLatin1(key)));
    }
    EXPECT_EQ(prompt->requestsMade(), 0);
    EXPECT_EQ(prompt->daysSinceFirstLaunch(), 0);
}

TEST_F(ReviewPromptTest, ThePresenterClaimsEachDueRequestAndAsksThePlatform)
{
    m_defaults->set(ReviewPrompt::firstLaunchDateKey, m_now.addDays(-20));
    auto prompt = makePrompt();
    int requests = 0;
    // The presenter has to exist before the item is added, as it reacts to the change. The count
    // is read with no event loop in between, so claim and platform call both happen inside
    // itemAdded().
    ReviewRequestPresenter presenter(*prompt, [&] { ++requests; });
    prompt->itemAdded();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(prompt->requestsMade(), 1);
    // The presenter has already taken the claim, so none is left for another caller.
    EXPECT_FALSE(prompt->claimRequest());
}

TEST(ReviewPromptLaunch, GivesNoPromptUnderTest)
{
    QProcessEnvironment plain;
    QProcessEnvironment testRunner;
    testRunner.insert(QStringLiteral("VESTALOOM_UNDER_TEST"), QString());
    // Either sign is enough alone: here the argument with a plain environment, below the variable
    // with ordinary arguments.
    EXPECT_EQ(ReviewPrompt::forLaunch({ QStringLiteral("vestaloom"), QStringLiteral("-ui-testing") }, plain), nullptr);
    EXPECT_EQ(ReviewPrompt::forLaunch({ QStringLiteral("vestaloom") }, testRunner), nullptr);
    EXPECT_TRUE(ReviewPrompt::runsUnderTest(true, plain));
    EXPECT_TRUE(ReviewPrompt::runsUnderTest(false, testRunner));
    EXPECT_FALSE(ReviewPrompt::runsUnderTest(false, plain));

    // Another platform's test runner never runs this program: its variable means nothing here.
    QProcessEnvironment foreign;
    foreign.insert(QStringLiteral("XCTestConfigurationFilePath"), QString());
    EXPECT_FALSE(ReviewPrompt::runsUnderTest(false, foreign));
}

TEST(ReviewPromptLaunch, OtherwiseGivesAPromptOverTheStandardDefaults)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("standard.conf")));
    UserDefaults::setStandard(&defaults);
    // Only the exact argument "-ui-testing" marks a test run; with "=1" appended it is an ordinary
    // argument and a prompt is built.
    auto prompt = ReviewPrompt::forLaunch(
        { QStringLiteral("vestaloom"), QStringLiteral("-ui-testing=1") }, QProcessEnvironment());
    // Reset before the assertion, which leaves the test when it fails: the global pointer would
    // otherwise outlive the local defaults.
    UserDefaults::setStandard(nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(defaults.dateTimeValue(ReviewPrompt::firstLaunchDateKey).has_value());
}

} // namespace
