// One pending reminder: what the desktop shows and the wall-clock time it is due.
#pragma once

#include <QDateTime>
#include <QString>

struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    // A local wall time (Qt::LocalTime), read again in the zone of the moment of delivery, as
    // a calendar trigger matches date components rather than an instant.
    QDateTime trigger;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};
