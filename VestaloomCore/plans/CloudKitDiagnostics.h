// The CloudKit diagnosis: account status, a probe of the private database, the last sync event.
#pragma once

#include "plans/CloudKitDiagnosing.h"
#include "standins/CloudKitContainerService.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class CloudKitSyncObserver;

// The settings screens make one with the container identifier of the synchronised store and
// hand it to the diagnostics panel, which asks for a report with the probe each time the user
// starts a diagnosis. It only reads: nothing is written to CloudKit, no record is sent.
// Immutable; the report is built on whatever thread the platform answers on, never blocking.
// Failures are logged under the category "CloudKitDiagnostics".
class CloudKitDiagnostics : public CloudKitDiagnosing
{
public:
    explicit CloudKitDiagnostics(QString containerIdentifier,
        std::shared_ptr<CloudKitContainerService> service = CloudKitContainerService::platformDefault(),
        const CloudKitSyncObserver* observer = nullptr, // the process-wide observer when none
        std::function<QDateTime()> now = {}); // VestaloomClock::now when none

    const QString& containerIdentifier() const { return m_containerIdentifier; }

    QFuture<CloudKitDiagnosticsReport> rapport(bool avecSonde) const override;

    // The record type under which the synchronised store keeps items.
    static QString probedRecordType() { return QStringLiteral("CD_WarrantyItem"); }

private:
    QString m_containerIdentifier;
    std::shared_ptr<CloudKitContainerService> m_service;
    const CloudKitSyncObserver* m_observer;
    std::function<QDateTime()> m_now;
};
