// One pending reminder: what the desktop shows and the wall-clock time it is due.
#pragma once

#include <QDateTime>
#include <QString>

struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    // A wall time (date and time of day) that stands in no zone, as a calendar trigger matches
    // date components rather than an instant: kept with the Qt::UTC spec so that nothing ever
    // converts it, and read in the local zone of the moment of delivery (triggerInstant()).
    QDateTime trigger;
    // The item link that activating the shown reminder opens; empty in files written before links.
    QString link {};

    static QDateTime wallTime(const QDate& day, const QTime& time) { return QDateTime(day, time, Qt::UTC); }
    QDateTime triggerInstant() const { return QDateTime(trigger.date(), trigger.time(), Qt::LocalTime); }

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};
