// The bookkeeping of the store's review request and the signal that one is due.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// One per process, made by the app shell at start-up (forLaunch, none under test) and shared by
// the screens. The item editor calls itemAdded() after saving a new item; when ReviewPolicy
// says a request is due, pendingRequest goes up and the presenter claims it. The bookkeeping
// (first launch, requests made, last request) lives in the user defaults under "reviewRule2."
// keys; every date rule reads the clock given at creation. Main thread only.
class ReviewPrompt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 pendingRequest READ pendingRequest NOTIFY pendingRequestChanged)
public:
    static inline const QString firstLaunchDateKey = QStringLiteral("reviewRule2.firstLaunchDate");
    static inline const QString requestsMadeKey = QStringLiteral("reviewRule2.requestsMade");
    static inline const QString lastRequestDateKey = QStringLiteral("reviewRule2.lastRequestDate");

    // Removes the keys of the former rule (their counts are not carried over) and records the
    // first launch when no date is stored yet. `now` defaults to VestaloomClock::now.
    explicit ReviewPrompt(UserDefaults& defaults, std::function<QDateTime()> now = {}, QObject* parent = nullptr);

    // The variable the project's test runner sets in the environment of every test it runs.
    static inline const QString underTestVariable = QStringLiteral("VESTALOOM_UNDER_TEST");
    // Whether the process runs under test, the one rule for the prompt: "-ui-testing" among the
    // launch arguments, or the test runner's variable in the environment (whatever its value).
    static bool runsUnderTest(bool uiTesting, const QProcessEnvironment& environment);

    // A prompt over the standard user defaults, or none when the process runs under test.
    static std::unique_ptr<ReviewPrompt> forLaunch(
        const QStringList& arguments, const QProcessEnvironment& environment);
    static std::unique_ptr<ReviewPrompt> forLaunch();

    // Goes up by one each time a request becomes due; only its changes matter.
    qint64 pendingRequest() const { return m_pendingRequest; }

    qint64 requestsMade() const;
    qint64 daysSinceFirstLaunch() const;
    std::optional<qint64> daysSinceLastRequest() const;

    void itemAdded();
    // Takes the pending request and counts it as made; false when none is pending.
    bool claimRequest();

signals:
    void pendingRequestChanged(qint64 pendingRequest);

private:
    qint64 m_pendingRequest = 0;
    qint64 m_claimedRequest = 0;
    UserDefaults& m_defaults;
    std::function<QDateTime()> m_now;
};
