// The observer of the synchronised store's events: the last finished one, and finished imports.
#pragma once

#include "plans/AsyncStream.h"
#include "plans/CloudKitDiagnosticsReport.h"
#include "standins/CloudKitEventCenter.h"

#include <QMetaObject>
#include <QMutex>
#include <memory>
#include <optional>

// One process-wide observer (partage()). The main window calls demarrer() whenever its
// content is shown (only the first call does anything) and subscribes to importsTermines() to
// merge the reference data an import may have duplicated; the CloudKit diagnostics read
// dernierEvenement(). Calls are serialised by the observer's own lock, so it may be used from
// any thread; events are recorded in the order the centre delivers them.
class CloudKitSyncObserver
{
public:
    using SyncEvent = CloudKitDiagnosticsReport::SyncEvent;
    // One signal of the stream of finished imports; it carries nothing.
    struct ImportTermine {
    };

    static CloudKitSyncObserver& partage();

    // An observer of another centre (tests make their own).
    explicit CloudKitSyncObserver(CloudKitEventCenter& center);
    ~CloudKitSyncObserver();
    CloudKitSyncObserver(const CloudKitSyncObserver&) = delete;
    CloudKitSyncObserver& operator=(const CloudKitSyncObserver&) = delete;

    // The last event that finished since the observer started; nothing before that.
    std::optional<SyncEvent> dernierEvenement() const;
    // Starts listening to the centre; returns at once. Later calls do nothing.
    void demarrer();

    // A new stream, for one consumer, with one signal per import that ended (successful or
    // not), buffered until read. Works whether demarrer() ran or not; deleting the stream
    // stops its listening.
    static std::unique_ptr<AsyncStream<ImportTermine>> importsTermines(
        CloudKitEventCenter& center = CloudKitEventCenter::defaultCenter());

private:
    void enregistrer(const CloudKitContainerEvent& event);

    CloudKitEventCenter& m_center;
    mutable QMutex m_mutex;
    std::optional<SyncEvent> m_evenement;
    std::optional<QMetaObject::Connection> m_tache;
};
