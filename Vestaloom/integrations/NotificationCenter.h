// What the notification manager needs of the desktop's notification service.
#pragma once

#include "base/DescribedError.h"
#include "integrations/NotificationRequest.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The failure of a request to the notification service; what() is the service's own message.
class NotificationCenterError : public std::runtime_error, public DescribedError
{
public:
    using std::runtime_error::runtime_error;
    QString errorDescription() const override;
};

// The pending requests of every program of the user that schedules through this center, and the
// service that shows them. Called from one thread at a time (the manager's queue).
class NotificationCenter
{
public:
    virtual ~NotificationCenter() = default;

    // Whether a notification service can be reached at all.
    virtual bool isAvailable() = 0;
    // True when the service answers; throws NotificationCenterError when it answers with an error.
    virtual bool requestAuthorization() = 0;

    virtual QList<NotificationRequest> pendingRequests() = 0;
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    // Replaces a pending request of the same identifier; false when the request is refused.
    virtual bool add(const NotificationRequest& request) = 0;
    // Hands the changes made since the last commit to the deliverer, all at once.
    virtual void commit() = 0;
};
