// The agent's delivery of the pending reminders through the desktop's notification service.
#pragma once

#include "integrations/NotificationRequest.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class NotificationWallClockTimer;
class QFileSystemWatcher;
class QTimer;

// Reads the queue file, shows every request whose trigger has come (a trigger passed while the
// agent was not running is shown at once), and sleeps until the next trigger. A record of what
// it showed ("notifications-delivered.json": identifier and trigger) keeps a reschedule or a
// restart from showing a reminder twice; the record forgets requests that left the queue.
// A request the service refuses stays due and is tried again a minute later. Each request is
// recorded just before it is shown, so an agent ended at any moment never shows one twice.
class NotificationDeliverer : public QObject
{
    Q_OBJECT
public:
    NotificationDeliverer(const QString& folder, const QDBusConnection& bus, QObject* parent = nullptr);
    ~NotificationDeliverer() override;

    // Delivers what is due, then watches the folder and the clock.
    void start();
    // One pass at the given instant: deliver, record, arm the timer for the next trigger.
    void deliverDue(const QDateTime& now);

    // The instant the timer is armed for; invalid when nothing is to come.
    QDateTime nextWake() const { return m_nextWake; }

    static QString recordFileName() { return QStringLiteral("notifications-delivered.json"); }
    static QString deliveryKey(const NotificationRequest& request);

private:
    bool notify(const NotificationRequest& request);
    QSet<QString> loadRecord() const;
    void saveRecord(const QSet<QString>& record) const;
    void schedulePass();

    QString m_folder;
    QDBusConnection m_bus;
    NotificationWallClockTimer* m_timer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settle = nullptr;
    QDateTime m_nextWake;
};
