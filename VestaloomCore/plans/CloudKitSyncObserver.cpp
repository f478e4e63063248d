// The observer of the synchronised store's events.
#include "plans/CloudKitSyncObserver.h"

CloudKitSyncObserver& CloudKitSyncObserver::partage()
{
    // Made once, thread-safely, and never released.
    static auto* const observer = new CloudKitSyncObserver(CloudKitEventCenter::defaultCenter());
    return *observer;
}

CloudKitSyncObserver::CloudKitSyncObserver(CloudKitEventCenter& center)
    : m_center(center)
{
}

CloudKitSyncObserver::~CloudKitSyncObserver()
{
    QMutexLocker lock(&m_mutex);
    if (m_tache)
        QObject::disconnect(*m_tache);
}

std::optional<CloudKitSyncObserver::SyncEvent> CloudKitSyncObserver::dernierEvenement() const
{
    QMutexLocker lock(&m_mutex);
    return m_evenement;
}

void CloudKitSyncObserver::demarrer()
{
    QMutexLocker lock(&m_mutex);
    if (m_tache)
        return;
    // Direct: each event is recorded on the posting thread before the next one is posted.
    m_tache = QObject::connect(
        &m_center, &CloudKitEventCenter::eventChanged, &m_center,
        [this](const QVariantMap& userInfo) {
            if (const std::optional<CloudKitContainerEvent> event = CloudKitEventCenter::eventOf(userInfo))
                enregistrer(*event);
        },
        Qt::DirectConnection);
}

void CloudKitSyncObserver::enregistrer(const CloudKitContainerEvent& event)
{
    // A started event never replaces the last finished one.
    if (!event.endDate)
        return;
    SyncEvent recorded;
    recorded.kind = SyncEvent::Kind::fromPlatform(event.type);
    recorded.startDate = event.startDate;
    recorded.endDate = event.endDate;
    recorded.succeeded = event.succeeded;
    recorded.error = event.errorDescription;
    QMutexLocker lock(&m_mutex);
    m_evenement = std::move(recorded);
}

std::unique_ptr<AsyncStream<CloudKitSyncObserver::ImportTermine>> CloudKitSyncObserver::importsTermines(
    CloudKitEventCenter& center)
{
    auto stream = std::make_unique<AsyncStream<ImportTermine>>();
    AsyncStream<ImportTermine>* raw = stream.get();
    // The stream is the context: when its consumer deletes it, the listening ends with it.
    QObject::connect(
        &center, &CloudKitEventCenter::eventChanged, raw,
        [raw](const QVariantMap& userInfo) {
            const std::optional<CloudKitContainerEvent> event = CloudKitEventCenter::eventOf(userInfo);
            // Import type 1; the success flag is not looked at.
            if (event && event->type == 1 && event->endDate)
                raw->push(ImportTermine {});
        },
        Qt::DirectConnection);
    // Should the centre itself go, no event can come any more.
    QObject::connect(
        &center, &QObject::destroyed, raw, [raw] { raw->finish(); }, Qt::DirectConnection);
    return stream;
}
