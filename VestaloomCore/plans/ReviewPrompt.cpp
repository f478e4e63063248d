// The bookkeeping of the store's review request.
#include "plans/ReviewPrompt.h"

#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "plans/ReviewPolicy.h"

#include <QCoreApplication>
#include <algorithm>

ReviewPrompt::ReviewPrompt(UserDefaults& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_now(now ? std::move(now) : std::function<QDateTime()>(&VestaloomClock::now))
{
    for (const char* legacy : { "reviewLastRequestedVersion", "reviewFirstLaunchDate", "reviewRequestsMade" })
        m_defaults.remove(QString::fromLatin1(legacy));
    // A stored date is kept, so the 15 days run from the first launch and not from the latest one.
    if (!m_defaults.dateTimeValue(firstLaunchDateKey))
        m_defaults.set(firstLaunchDateKey, m_now());
}

bool ReviewPrompt::runsUnderTest(bool uiTesting, const QProcessEnvironment& environment)
{
    return uiTesting || environment.contains(underTestVariable);
}

std::unique_ptr<ReviewPrompt> ReviewPrompt::forLaunch(
    const QStringList& arguments, const QProcessEnvironment& environment)
{
    // Tested before anything is built, because the constructor already removes and writes keys in
    // the user defaults.
    if (runsUnderTest(arguments.contains(QStringLiteral("-ui-testing")), environment))
        return nullptr;
    return std::make_unique<ReviewPrompt>(UserDefaults::standard());
}

std::unique_ptr<ReviewPrompt> ReviewPrompt::forLaunch()
{
    return forLaunch(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
}

qint64 ReviewPrompt::requestsMade() const
{
    // No stored count reads as 0, which isDue treats as no request made.
    return m_defaults.integerValue(requestsMadeKey).value_or(0);
}

qint64 ReviewPrompt::daysSinceFirstLaunch() const
{
    // One clock reading serves both ends, so a missing first date gives exactly 0 days.
    const QDateTime now = m_now();
    return ReviewPolicy::daysElapsed(m_defaults.dateTimeValue(firstLaunchDateKey).value_or(now), now);
}

std::optional<qint64> ReviewPrompt::daysSinceLastRequest() const
{
    const std::optional<QDateTime> last = m_defaults.dateTimeValue(lastRequestDateKey);
    if (!last)
        return std::nullopt;
    return ReviewPolicy::daysElapsed(*last, m_now());
}

void ReviewPrompt::itemAdded()
{
    // Nothing is written here: every item added while a request is due raises the counter,
    // and one claim covers them all.
    if (!ReviewPolicy::isDue(daysSinceFirstLaunch(), daysSinceLastRequest(), requestsMade()))
        return;
    // Raised before the signal, since a directly connected listener calls claimRequest() during
    // the emit and must find the new number there.
    ++m_pendingRequest;
    emit pendingRequestChanged(m_pendingRequest);
}

bool ReviewPrompt::claimRequest()
{
    // Claiming catches up with the counter: with 3 pending and 0 claimed, the claimed number
    // becomes 3, one request is stored, and a second call returns false. After the first claim,
    // the stored date keeps isDue false for 60 days.
    if (m_claimedRequest >= m_pendingRequest)
        return false;
    m_claimedRequest = m_pendingRequest;
    m_defaults.set(requestsMadeKey, std::min(requestsMade() + 1, ReviewPolicy::maximumRequests));
    m_defaults.set(lastRequestDateKey, m_now());
    return true;
}
