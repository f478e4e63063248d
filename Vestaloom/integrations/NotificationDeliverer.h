// The agent's delivery of the pending reminders through the desktop's notification service.
#pragma once

#include "integrations/NotificationRequest.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class NotificationWallClockTimer;
class QFileSystemWatcher;
class QTimer;

// Reads the queue file, shows every request whose trigger has come (a trigger passed while the
// agent was not running is shown at once), and sleeps until the next trigger. A record of what
// it showed ("notifications-delivered.json": identifier and trigger) keeps a reschedule or a
// restart from showing a reminder twice; the record forgets requests that left the queue.
// Requests are recorded just before they are shown, so an agent ended at any moment never shows
// one twice; the record is written only when it changes. What this agent showed it remembers
// itself too, so a record it cannot write (a full disk) never makes it show a reminder again.
// A request the service refuses, or does not answer within notifyTimeoutMs, stays due and is
// tried again a minute later. The service is called without waiting, so the agent's other
// work (the desktop's search) never waits on it.
// A request with an item link is shown with a default action; when the user activates one of
// the notifications this agent showed, the link is opened (ReminderLinkOpener).
class NotificationDeliverer : public QObject
{
    Q_OBJECT
public:
    NotificationDeliverer(const QString& folder, const QDBusConnection& bus, QObject* parent = nullptr);
    ~NotificationDeliverer() override;

    // Delivers what is due, then watches the folder and the clock.
    void start();
    // One pass at the given instant: record and show what is due, arm the timer for the next trigger.
    void deliverDue(const QDateTime& now);

    // The instant the timer is armed for; invalid when nothing is to come.
    QDateTime nextWake() const { return m_nextWake; }
    // Requests handed to the service that it has not answered yet.
    int unansweredCalls() const { return m_unanswered; }

    static QString recordFileName() { return QStringLiteral("notifications-delivered.json"); }
    static QString deliveryKey(const NotificationRequest& request);
    static constexpr int notifyTimeoutMs = 5000;

private slots:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    void notify(const NotificationRequest& request, const QString& key, const QDateTime& passInstant);
    void refused(const QString& key, const QDateTime& passInstant);
    void folderChanged();
    QByteArray queueStamp() const;
    QSet<QString> loadRecord() const;
    bool writeRecord();
    void wakeAt(const QDateTime& instant);

    QString m_folder;
    QDBusConnection m_bus;
    NotificationWallClockTimer* m_timer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settle = nullptr;
    QDateTime m_nextWake;
    // Shown, or being shown, among the pending requests: the file's record as this agent knows it.
    std::optional<QSet<QString>> m_record;
    QSet<QString> m_written; // what the record file holds
    QByteArray m_queueStamp; // the queue file as the last pass read it
    int m_unanswered = 0;
    QHash<uint, QString> m_links; // shown notification id → item link, until it is closed
};
