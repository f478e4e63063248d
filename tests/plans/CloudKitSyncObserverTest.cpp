// The sync observer: the last finished event, and the streams of finished imports.
#include "plans/CloudKitSyncObserver.h"

#include "plans/PlansTestSupport.h"

#include <gtest/gtest.h>

using PlansTest::utc;
using SyncEvent = CloudKitDiagnosticsReport::SyncEvent;

namespace
{

// Drives a sync observer and its streams of finished imports with hand-made container events,
// posted on an event centre that belongs to each test. An event with an end date counts as
// finished, and one without it as merely started. The observer keeps the last finished event once
// demarrer() has been called, while importsTermines() subscribes to the centre on its own. The
// tests read the observer and pendingCount() straight after a post, so recording must happen
// inside post(); only consumers attached with consumeStream are waited for through the event loop.
CloudKitContainerEvent finished(int type, bool succeeded = true, std::optional<QString> error = std::nullopt)
{
    return { type, utc(2025, 3, 1, 10), utc(2025, 3, 1, 10, 0, 3), succeeded, std::move(error) };
}

CloudKitContainerEvent started(int type)
{
    return { type, utc(2025, 3, 1, 10), std::nullopt, false, std::nullopt };
}

// A centre that tells how many listeners it has.
class CountingCenter : public CloudKitEventCenter
{
public:
    // receivers() is protected in QObject, hence the subclass. SIGNAL() is matched as text at run
    // time, so a changed signature of eventChanged would still compile but give a count of 0.
    int listeners() const { return receivers(SIGNAL(eventChanged(QVariantMap))); }
};

class CloudKitSyncObserverTest : public ::testing::Test
{
protected:
    CountingCenter m_center;
    // Declared after the centre it is built on, so it is destroyed first.
    CloudKitSyncObserver m_observer { m_center };
};

TEST_F(CloudKitSyncObserverTest, HoldsNoEventBeforeOneFinishes)
{
    m_center.post(finished(1)); // not started yet: nobody listens
    EXPECT_EQ(m_observer.dernierEvenement(), std::nullopt);
    m_observer.demarrer();
    m_center.post(started(1));
    EXPECT_EQ(m_observer.dernierEvenement(), std::nullopt);
}

TEST_F(CloudKitSyncObserverTest, RecordsTheLastFinishedEventWhateverItsKind)
{
    m_observer.demarrer();
    m_center.post(finished(1));
    m_center.post(finished(2, false, QStringLiteral("Quota dépassé")));
    m_center.post(started(0)); // a started event never replaces a finished one
    const SyncEvent expected { SyncEvent::Kind::exporter, utc(2025, 3, 1, 10), utc(2025, 3, 1, 10, 0, 3), false,
        QStringLiteral("Quota dépassé") };
    EXPECT_EQ(m_observer.dernierEvenement(), expected);
}

TEST_F(CloudKitSyncObserverTest, MapsEachPlatformTypeToItsKind)
{
    m_observer.demarrer();
    // 3 is the first number past the known types and 7 lies further out; both must end as inconnu
    // rather than be dropped, since an event is expected to be recorded for them too.
    const std::pair<int, SyncEvent::Kind> cases[] = { { 0, SyncEvent::Kind::setup }, { 1, SyncEvent::Kind::importer },
        { 2, SyncEvent::Kind::exporter }, { 3, SyncEvent::Kind::inconnu }, { 7, SyncEvent::Kind::inconnu } };
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(type);
        m_center.post(finished(type));
        ASSERT_TRUE(m_observer.dernierEvenement().has_value());
        EXPECT_EQ(m_observer.dernierEvenement()->kind, kind);
        EXPECT_TRUE(m_observer.dernierEvenement()->succeeded);
        EXPECT_EQ(m_observer.dernierEvenement()->error, std::nullopt);
    }
}

TEST_F(CloudKitSyncObserverTest, StartingTwiceListensOnce)
{
    m_observer.demarrer();
    m_observer.demarrer();
    EXPECT_EQ(m_center.listeners(), 1);
}

TEST_F(CloudKitSyncObserverTest, ANotificationWithoutItsEventIsIgnored)
{
    m_observer.demarrer();
    auto stream = CloudKitSyncObserver::importsTermines(m_center);
    m_center.post(QVariantMap {});
    // The key is there but holds a string, so the value's type has to be checked as well as its
    // presence.
    m_center.post(QVariantMap { { CloudKitEventCenter::eventUserInfoKey(), QStringLiteral("pas un événement") } });
    QTest::qWait(0);
    EXPECT_EQ(m_observer.dernierEvenement(), std::nullopt);
    EXPECT_EQ(stream->pendingCount(), 0);
}

TEST_F(CloudKitSyncObserverTest, ImportsSignalEveryFinishedImportAndNothingElse)
{
    auto stream = CloudKitSyncObserver::importsTermines(m_center); // works without demarrer()
    m_center.post(finished(1, true));
    // A failed import has ended too, so it counts: with the successful one above it makes the two
    // pending entries.
    m_center.post(finished(1, false, QStringLiteral("Échec")));
    m_center.post(started(1));
    m_center.post(finished(0));
    m_center.post(finished(2));
    // Two imports ended before the consumer read anything: both are kept.
    EXPECT_EQ(stream->pendingCount(), 2);
}

TEST_F(CloudKitSyncObserverTest, TwoSubscribersEachReceiveEveryFinishedImport)
{
    auto first = CloudKitSyncObserver::importsTermines(m_center);
    auto second = CloudKitSyncObserver::importsTermines(m_center);
    int firstCount = 0;
    int secondCount = 0;
    consumeStream(
        first.get(), [&](CloudKitSyncObserver::ImportTermine) { ++firstCount; }, [] {});
    consumeStream(
        second.get(), [&](CloudKitSyncObserver::ImportTermine) { ++secondCount; }, [] {});

    for (int i = 0; i < 3; ++i)
        m_center.post(finished(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstCount == 3 && secondCount == 3; }, 5000));

    // One subscriber leaving does not disturb the other.
    first.reset();
    // The fourth import reaches only the second stream: secondCount goes from 3 to 4 while
    // firstCount stays at 3.
    m_center.post(finished(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondCount == 4; }, 5000));
    EXPECT_EQ(firstCount, 3);
}

TEST(CloudKitSyncObserverShared, IsOneInstanceOnTheDefaultCentre)
{
    EXPECT_EQ(&CloudKitSyncObserver::partage(), &CloudKitSyncObserver::partage());
}

} // namespace
