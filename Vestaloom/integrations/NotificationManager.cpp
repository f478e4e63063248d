// Keeps the application's pending reminders in step with the warranty plans.
#include "integrations/NotificationManager.h"

#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationDesktopCenter.h"
#include "integrations/NotificationRequestQueue.h"
#include "model/WarrantyItem.h"
#include "plans/WarrantyNotificationPlanner.h"

namespace
{

// Turns warranty plans into notification requests and hands them to the center in whole passes.
// Each pass is a job on the notifications queue that checks availability, edits the center's
// pending list and ends with commit(), without which the edits would not be handed over. Jobs hold
// their own shared pointer to the center, so they can finish after the manager is gone. The
// identifier prefix decides which pending requests a pass may remove.
QStringList ownIdentifiers(const QList<NotificationRequest>& pending)
{
    QStringList identifiers;
    for (const NotificationRequest& request : pending) {
        if (request.identifier.startsWith(NotificationManager::identifierPrefix, Qt::CaseSensitive))
            identifiers.append(request.identifier);
    }
    return identifiers;
}

void addRequest(NotificationCenter& center, const WarrantyNotificationPlan& plan, const Calendar& calendar)
{
    if (const std::optional<NotificationRequest> request = NotificationManager::request(plan, calendar))
        center.add(*request); // a refused request is dropped; the next plan goes on
}

} // namespace

NotificationManager::NotificationManager()
    : NotificationManager(std::make_shared<NotificationDesktopCenter>(NotificationRequestQueue::filePath()))
{
}

NotificationManager::NotificationManager(std::shared_ptr<NotificationCenter> center)
    : m_center(std::move(center))
{
}

bool NotificationManager::isAvailable() const
{
    return m_center->isAvailable();
}

// With a fire date of 09:45 UTC and a calendar zone two hours ahead, the wall time is 11:45 and
// the trigger becomes 11:00. The trigger can thus lie up to an hour before the fire date, never
// after it within that zone's clock hour.
std::optional<NotificationRequest> NotificationManager::request(
    const WarrantyNotificationPlan& plan, const Calendar& calendar)
{
    if (!plan.fireDate.isValid())
        return std::nullopt;
    const QDateTime wall = plan.fireDate.toTimeZone(calendar.timeZone());
    if (!wall.isValid())
        return std::nullopt;
    return NotificationRequest { plan.identifier, plan.title, plan.body,
        NotificationRequest::wallTime(wall.date(), QTime(wall.time().hour(), 0)), plan.link };
}

QFuture<bool> NotificationManager::requestAuthorization() const
{
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications,
        [center = m_center] { return center->isAvailable() && center->requestAuthorization(); });
}

// The items are read here, before anything is queued, so the job never touches the model objects.
// One calendar serves both planning and conversion, which keeps the planned dates and the trigger
// hours in the same zone.
QFuture<void> NotificationManager::reschedule(const QList<VestaloomSchemaV5::WarrantyItem*>& items) const
{
    const Calendar calendar = Calendar::current();
    return reschedule(WarrantyNotificationPlanner::plans(items, VestaloomClock::now(), calendar), calendar);
}

QFuture<void> NotificationManager::reschedule(
    const QList<WarrantyNotificationPlan>& plans, const Calendar& calendar) const
{
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications, [center = m_center, plans, calendar] {
        // Asked once per pass: each question is a round trip on the bus.
        if (!center->isAvailable())
            return;
        // Removing first drops reminders whose plan no longer exists; those still planned are
        // added again below. An empty plan list therefore leaves none of the application's
        // requests, while requests without the prefix stay.
        center->removePendingRequests(ownIdentifiers(center->pendingRequests()));
        for (const WarrantyNotificationPlan& plan : plans)
            addRequest(*center, plan, calendar);
        center->commit();
    });
}

QFuture<void> NotificationManager::removeAll() const
{
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications, [center = m_center] {
        // Leaving here keeps the pending requests untouched.
        if (!center->isAvailable())
            return;
        center->removePendingRequests(ownIdentifiers(center->pendingRequests()));
        center->commit();
    });
}

QFuture<void> NotificationManager::schedule(const WarrantyNotificationPlan& plan, const Calendar& calendar) const
{
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications, [center = m_center, plan, calendar] {
        if (!center->isAvailable())
            return;
        // Nothing is removed beforehand: the other reminders stay.
        addRequest(*center, plan, calendar);
        center->commit();
    });
}
