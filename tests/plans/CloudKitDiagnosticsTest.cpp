// The CloudKit diagnosis: how each account status, probe answer and failure lands in the report.
#include "plans/CloudKitDiagnostics.h"

#include "plans/CloudKitSyncObserver.h"
#include "plans/PlansTestSupport.h"

#include <QPromise>
#include <gtest/gtest.h>

using PlansTest::await;
using PlansTest::utc;
using Report = CloudKitDiagnosticsReport;

namespace
{

// A container the test answers; it counts the queries it was asked.
class FakeCloudKit : public CloudKitContainerService
{
public:
    // Status 1 is the one reported as available. With the query answer below, a test that changes
    // nothing gets a usable account and a probe that succeeds.
    CloudKitAccountAnswer account = CloudKitAccountAnswer::withStatus(1);
    CloudKitQueryAnswer query = CloudKitQueryAnswer::returned();
    int queries = 0;
    // Recorded by the account request only; the query ignores the container it is given.
    QString askedContainer;
    QString askedRecordType;
    int askedLimit = 0;

    // The future is already finished when returned, so the diagnosis does not have to wait. The
    // answer is copied at the call, so a test must set it before asking.
    QFuture<CloudKitAccountAnswer> accountStatus(const QString& container) override
    {
        askedContainer = container;
        return QtFuture::makeReadyFuture(account);
    }
    QFuture<CloudKitQueryAnswer> queryPrivateDatabase(const QString&, const QString& recordType, int limit) override
    {
        // Counted before answering, so a query that ends in an error counts as well.
        ++queries;
        askedRecordType = recordType;
        askedLimit = limit;
        return QtFuture::makeReadyFuture(query);
    }
};

// Log lines of the diagnostics category, captured while alive.
class LogCapture
{
public:
    LogCapture()
    {
        // The list is static and keeps the lines of the previous capture, so it is emptied before
        // the handler starts to fill it.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts the former handler back. Captures that overlap must end in reverse order, or a stale
    // handler would be restored.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function pointer, which cannot carry an object; that is also
    // why the lines are static. Messages of other categories are dropped while a capture is alive,
    // not passed to the former handler.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArray(context.category) == "CloudKitDiagnostics")
            s_lines.append(message);
    }
    // One list shared by all captures: a second one started while the first is alive would empty
    // it.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class CloudKitDiagnosticsTest : public ::testing::Test
{
protected:
    // Runs one whole diagnosis on the shared fake and observer, with the clock held at noon UTC on
    // 1 March 2025. A new CloudKitDiagnostics is built each time, so calls in one test share only
    // the fake's answers and counters and the observer's state. `avecSonde` decides whether the
    // probe may run.
    Report diagnose(bool avecSonde)
    {
        CloudKitDiagnostics diagnostics(
            QStringLiteral("iCloud.test.container"), m_cloud, &m_observer, [] { return utc(2025, 3, 1, 12); });
        const std::optional<Report> report = await(diagnostics.rapport(avecSonde));
        // An ASSERT cannot be used here, because it returns without a value. A missing report is
        // recorded as a failure, and the default report below lets the caller go on.
        EXPECT_TRUE(report.has_value());
        return report.value_or(Report {});
    }

    std::shared_ptr<FakeCloudKit> m_cloud = std::make_shared<FakeCloudKit>();
    CloudKitEventCenter m_center;
    // Must stay below `m_center`: members are built in declaration order, and the observer takes
    // the centre when it is built.
    CloudKitSyncObserver m_observer { m_center };
};

struct StatusCase {
    int platformStatus;
    Report::AccountStatus expected;
};

TEST_F(CloudKitDiagnosticsTest, AnyStatusButAvailableMakesNoQuery)
{
    // 1 is left out because it means available. 9 shows that a number without a meaning of its own
    // becomes unknown.
    const StatusCase cases[] = {
        { 0, Report::AccountStatus::couldNotDetermine },
        { 2, Report::AccountStatus::restricted },
        { 3, Report::AccountStatus::noAccount },
        { 4, Report::AccountStatus::temporarilyUnavailable },
        { 9, Report::AccountStatus::unknown },
    };
    LogCapture log;
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.platformStatus);
        m_cloud->account = CloudKitAccountAnswer::withStatus(c.platformStatus);
        // The probe is requested each time, so the missing query is due to the status alone.
        const Report report = diagnose(true);
        EXPECT_EQ(report.accountStatus, c.expected);
        EXPECT_EQ(report.accountError, std::nullopt);
        EXPECT_EQ(report.probe, Report::ProbeResult::nonTentee());
    }
    // Checked after the loop, so it covers all the statuses together. None of them counts as a
    // failure worth logging either.
    EXPECT_EQ(m_cloud->queries, 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CloudKitDiagnosticsTest, AnAvailableAccountWithoutTheProbeMakesNoQuery)
{
    // The account is available by default, so only the `false` keeps the query from being made.
    const Report report = diagnose(false);
    EXPECT_EQ(report.containerIdentifier, QStringLiteral("iCloud.test.container"));
    EXPECT_EQ(m_cloud->askedContainer, QStringLiteral("iCloud.test.container"));
    EXPECT_EQ(report.accountStatus, Report::AccountStatus::available);
    EXPECT_EQ(report.probe, Report::ProbeResult::nonTentee());
    EXPECT_EQ(m_cloud->queries, 0);
    // The time comes from the clock handed to the constructor, not from the system.
    EXPECT_EQ(report.generatedAt, utc(2025, 3, 1, 12));
}

TEST_F(CloudKitDiagnosticsTest, TheProbeAsksForOneItemRecordAndMeasuresTheAnswer)
{
    const Report report = diagnose(true);
    EXPECT_EQ(m_cloud->queries, 1);
    EXPECT_EQ(m_cloud->askedRecordType, QStringLiteral("CD_WarrantyItem"));
    EXPECT_EQ(m_cloud->askedLimit, 1);
    EXPECT_EQ(report.probe.kind(), Report::ProbeResult::Kind::reussie);
    // The duration is measured in real time and the fake answers at once, so only its sign can be
    // checked.
    EXPECT_GE(report.probe.duree(), 0.0);
}

TEST_F(CloudKitDiagnosticsTest, InvalidArgumentsCountAsAnAnswerAndAreLogged)
{
    LogCapture log;
    // A refusal of the arguments still shows that the service was reached and replied, so the
    // probe succeeds. The error is logged all the same, code first and then message.
    m_cloud->query = CloudKitQueryAnswer::cloudKitError(12, QStringLiteral("Invalid arguments"));
    const Report report = diagnose(true);
    EXPECT_EQ(report.probe.kind(), Report::ProbeResult::Kind::reussie);
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("sonde CloudKit : 12 Invalid arguments") });
}

TEST_F(CloudKitDiagnosticsTest, AnyOtherCloudKitErrorFailsTheProbeWithItsCode)
{
    LogCapture log;
    // Code 11 takes the other branch from 12: the code and the message go into the failed result
    // as well as into the log.
    m_cloud->query = CloudKitQueryAnswer::cloudKitError(11, QStringLiteral("Unknown item"));
    const Report report = diagnose(true);
    EXPECT_EQ(report.probe, Report::ProbeResult::echouee(11, QStringLiteral("Unknown item")));
    // A failed probe leaves the account status as it was found.
    EXPECT_EQ(report.accountStatus, Report::AccountStatus::available);
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("sonde CloudKit : 11 Unknown item") });
}

TEST_F(CloudKitDiagnosticsTest, AnErrorThatIsNotCloudKitsFailsWithMinusOneAndIsNotLogged)
{
    LogCapture log;
    m_cloud->query = CloudKitQueryAnswer::otherError(QStringLiteral("Réseau coupé"));
    const Report report = diagnose(true);
    // -1 fills the place of the code when the error does not come from CloudKit. The message is
    // kept in the report, which is the only place to find it, since nothing is logged.
    EXPECT_EQ(report.probe, Report::ProbeResult::echouee(-1, QStringLiteral("Réseau coupé")));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CloudKitDiagnosticsTest, AFailedStatusRequestGivesUnknownWithItsErrorAndNoProbe)
{
    LogCapture log;
    // The request itself fails, which differs from an answer with an unknown number: both give
    // unknown, but only this one sets `accountError` and writes a log line.
    m_cloud->account = CloudKitAccountAnswer::failure(QStringLiteral("Pas de réseau"));
    const Report report = diagnose(true);
    EXPECT_EQ(report.accountStatus, Report::AccountStatus::unknown);
    EXPECT_EQ(report.accountError, QStringLiteral("Pas de réseau"));
    EXPECT_EQ(report.probe, Report::ProbeResult::nonTentee());
    // The fake's query would have succeeded, so a count of 0 shows that the diagnosis stopped
    // after the failed status.
    EXPECT_EQ(m_cloud->queries, 0);
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("accountStatus a échoué : Pas de réseau") });
}

TEST_F(CloudKitDiagnosticsTest, CarriesTheObserversLastFinishedEvent)
{
    // Without any event seen, the field is absent and not a default event.
    EXPECT_EQ(diagnose(false).dernierEvenement, std::nullopt);
    // The observer is started before the event is posted, and the diagnosis then reads the event
    // from it.
    m_observer.demarrer();
    // The event lasts from 11:00:00 to 11:00:05, so it has an end and counts as finished. Its
    // kind, 2, is reported as `exporter`.
    CloudKitContainerEvent event { 2, utc(2025, 3, 1, 11), utc(2025, 3, 1, 11, 0, 5), true, std::nullopt };
    m_center.post(event);
    const Report report = diagnose(false);
    ASSERT_TRUE(report.dernierEvenement.has_value());
    EXPECT_EQ(report.dernierEvenement->kind, Report::SyncEvent::Kind::exporter);
}

TEST_F(CloudKitDiagnosticsTest, TheStandInServiceCannotDetermineTheAccount)
{
    // No clock is passed here; the constructor can do without one. The probe is requested but not
    // tried, because the account cannot be determined.
    CloudKitDiagnostics diagnostics(
        QStringLiteral("iCloud.app.vestaloom"), CloudKitContainerService::platformDefault(), &m_observer);
    const std::optional<Report> report = await(diagnostics.rapport(true));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->accountStatus, Report::AccountStatus::couldNotDetermine);
    EXPECT_EQ(report->probe, Report::ProbeResult::nonTentee());
}

TEST_F(CloudKitDiagnosticsTest, WaitsForAnAnswerThatComesLater)
{
    auto promise = std::make_shared<QPromise<CloudKitAccountAnswer>>();
    // Only the account answer is held back. The query still uses the inherited fake, which
    // succeeds at once.
    class SlowCloudKit : public FakeCloudKit
    {
    public:
        std::shared_ptr<QPromise<CloudKitAccountAnswer>> pending;
        QFuture<CloudKitAccountAnswer> accountStatus(const QString&) override { return pending->future(); }
    };
    auto slow = std::make_shared<SlowCloudKit>();
    slow->pending = promise;
    promise->start();
    CloudKitDiagnostics diagnostics(QStringLiteral("c"), slow, &m_observer);
    QFuture<Report> future = diagnostics.rapport(true);
    // rapport() returns while the account answer is pending, so it does not block the caller. This
    // must be checked before the promise is fulfilled.
    EXPECT_FALSE(future.isFinished());
    promise->addResult(CloudKitAccountAnswer::withStatus(1));
    // The result is added before finishing; a promise finished without one would leave the future
    // with nothing to read.
    promise->finish();
    const std::optional<Report> report = await(future);
    ASSERT_TRUE(report.has_value());
    // The late answer still leads on to the query, so the probe runs after the wait and not only
    // when the status is ready at once.
    EXPECT_EQ(report->probe.kind(), Report::ProbeResult::Kind::reussie);
}

TEST(CloudKitDiagnosticsReport, RawValuesAndUsability)
{
    using S = Report::AccountStatus;
    // Wrapping each value in `S` gives the list a single class type, whose methods the loop calls.
    // Every status must survive the trip to its raw text and back, and `available` alone may be
    // usable.
    for (const S status : { S(S::available), S(S::noAccount), S(S::restricted), S(S::couldNotDetermine),
             S(S::temporarilyUnavailable), S(S::unknown) }) {
        SCOPED_TRACE(status.rawValue().toStdString());
        EXPECT_EQ(S::fromRawValue(status.rawValue()), status);
        EXPECT_EQ(status.estUtilisable(), status == S::available);
    }
    // Raw texts are matched with their case, and an unknown one gives nothing instead of falling
    // back to `unknown`.
    EXPECT_EQ(S::fromRawValue(QStringLiteral("Available")), std::nullopt);
    using K = Report::SyncEvent::Kind;
    EXPECT_EQ(K::fromRawValue(QStringLiteral("importer")), K(K::importer));
    // A shortened text is no match either: "import" is not accepted for "importer".
    EXPECT_EQ(K::fromRawValue(QStringLiteral("import")), std::nullopt);
}

} // namespace
