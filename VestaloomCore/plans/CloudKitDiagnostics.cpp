// The CloudKit diagnosis.
#include "plans/CloudKitDiagnostics.h"

#include "base/CoreLog.h"
#include "base/CoreStrings.h"
#include "base/VestaloomClock.h"
#include "plans/CloudKitSyncObserver.h"
#include "plans/FutureOutcome.h"

#include <QElapsedTimer>
#include <QPromise>

namespace
{
// CloudKit's "invalid arguments": the query reached the server, which is what the probe measures.
constexpr int kInvalidArguments = 12;
} // namespace

// A null observer selects the shared one, and an empty clock function selects VestaloomClock::now.
// The observer is held as a plain pointer and read when a report completes, so it must outlive any
// report still pending.
CloudKitDiagnostics::CloudKitDiagnostics(QString containerIdentifier, std::shared_ptr<CloudKitContainerService> service,
    const CloudKitSyncObserver* observer, std::function<QDateTime()> now)
    : m_containerIdentifier(std::move(containerIdentifier))
    , m_service(std::move(service))
    , m_observer(observer ? observer : &CloudKitSyncObserver::partage())
    , m_now(now ? std::move(now) : std::function<QDateTime()>(&VestaloomClock::now))
{
}

// Runs as a chain: account status first, then the optional probe query, then complete(). Each
// branch fills in the probe result and calls complete() once, so failures reach the caller as
// report contents rather than as a failed future.
QFuture<CloudKitDiagnosticsReport> CloudKitDiagnostics::rapport(bool avecSonde) const
{
    using Report = CloudKitDiagnosticsReport;
    // QPromise can only be moved; sharing it lets the copied callbacks below keep it alive after
    // this method returns.
    auto promise = std::make_shared<QPromise<Report>>();
    promise->start();
    auto report = std::make_shared<Report>();
    report->containerIdentifier = m_containerIdentifier;

    // Copies the observer pointer and the clock instead of reaching them through this object. Both
    // are read at completion, so the last event and the timestamp describe the end of the
    // diagnosis, not its start.
    auto complete = [promise, report, observer = m_observer, now = m_now] {
        report->dernierEvenement = observer->dernierEvenement();
        report->generatedAt = now();
        promise->addResult(*report);
        promise->finish();
    };

    auto service = m_service;
    const QString container = m_containerIdentifier;
    whenFinishedAnywhere(service->accountStatus(container), [=](std::optional<CloudKitAccountAnswer> answer) {
        // An empty answer becomes a failure here, so the branch below handles both cases.
        if (!answer)
            answer = CloudKitAccountAnswer::failure(L("La demande de l’état du compte iCloud n’a pas abouti."));
        if (!answer->status) {
            qCCritical(
                Log::cloudKitDiagnostics, "accountStatus a échoué : %s", qUtf8Printable(answer->errorDescription));
            report->accountStatus = Report::AccountStatus::unknown;
            report->accountError = answer->errorDescription;
            report->probe = Report::ProbeResult::nonTentee();
            complete();
            return;
        }
        report->accountStatus = Report::AccountStatus::fromPlatform(*answer->status);
        if (!report->accountStatus.estUtilisable() || !avecSonde) {
            report->probe = Report::ProbeResult::nonTentee();
            complete();
            return;
        }

        QElapsedTimer clock; // monotonic
        clock.start();
        whenFinishedAnywhere(service->queryPrivateDatabase(container, CloudKitDiagnostics::probedRecordType(), 1),
            [=](std::optional<CloudKitQueryAnswer> query) {
                // Read before the answer is examined, so logging is not counted; 250,000,000 ns
                // becomes 0.25 seconds.
                const double elapsed = double(clock.nsecsElapsed()) / 1e9;
                if (!query)
                    query = CloudKitQueryAnswer::otherError(L("La requête de test n’a pas abouti."));
                switch (query->result) {
                case CloudKitQueryAnswer::Result::returned:
                    report->probe = Report::ProbeResult::reussie(elapsed);
                    break;
                case CloudKitQueryAnswer::Result::cloudKitError:
                    qCCritical(Log::cloudKitDiagnostics, "sonde CloudKit : %d %s", query->code,
                        qUtf8Printable(query->description));
                    // An error with code 12 after 0.3 s is therefore reported as a success of 0.3
                    // s, though it has been logged; other codes are kept with their description.
                    report->probe = query->code == kInvalidArguments
                        ? Report::ProbeResult::reussie(elapsed)
                        : Report::ProbeResult::echouee(query->code, query->description);
                    break;
                case CloudKitQueryAnswer::Result::otherError:
                    // This kind of failure is reported with -1 in place of a CloudKit code.
                    report->probe = Report::ProbeResult::echouee(-1, query->description);
                    break;
                }
                complete();
            });
    });
    return promise->future();
}
