// Keeps the application's pending reminders in step with the warranty plans.
#pragma once

#include "integrations/NotificationCenter.h"
#include "plans/WarrantyNotificationPlan.h"

#include <QFuture>
#include <QLatin1String>
#include <QList>
#include <memory>
#include <optional>

class Calendar;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Holds no state of its own: the center's pending requests are the only state, and every
// manager over the same center serves. Operations are called on the window's thread, which only
// gathers the plans (plain values); the center is worked on the notifications queue, one pass
// after the other, and each future finishes when its pass is handed to the deliverer.
class NotificationManager
{
public:
    // Every pending request whose identifier begins with this belongs to the application.
    static inline constexpr QLatin1String identifierPrefix { "Vestaloom." };

    // Over the desktop center of this session (the queue file in the data folder).
    NotificationManager();
    explicit NotificationManager(std::shared_ptr<NotificationCenter> center);

    // Asks the center, on the calling thread.
    bool isAvailable() const;

    // False without asking when notifications are not available; the future carries the
    // center's NotificationCenterError when the service answers with one.
    QFuture<bool> requestAuthorization() const;
    // Replaces every pending request of the application by those planned from the items at
    // the clock's current date in the user's calendar.
    QFuture<void> reschedule(const QList<VestaloomSchemaV5::WarrantyItem*>& items) const;
    QFuture<void> reschedule(const QList<WarrantyNotificationPlan>& plans, const Calendar& calendar) const;
    QFuture<void> removeAll() const;
    // Adds the request of one plan; a request the center refuses is dropped.
    QFuture<void> schedule(const WarrantyNotificationPlan& plan, const Calendar& calendar) const;

    // The request of a plan: its texts, and a trigger at the start of the hour that holds the
    // fire date in the calendar's zone (minutes and seconds dropped). Nothing when the fire date
    // has no such hour.
    static std::optional<NotificationRequest> request(const WarrantyNotificationPlan& plan, const Calendar& calendar);

private:
    std::shared_ptr<NotificationCenter> m_center;
};
