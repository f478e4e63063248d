// The notification center of the Linux desktop: a file of pending requests and the agent that delivers them.
#pragma once

#include "integrations/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>
#include <optional>

// Pending requests live in the queue file (NotificationRequestQueue); the agent vestaloom-agent
// watches it, sleeps until the next trigger and shows each request through
// org.freedesktop.Notifications. The service answering on the session bus stands for both
// availability and the user's permission.
class NotificationDesktopCenter final : public NotificationCenter
{
public:
    explicit NotificationDesktopCenter(
        const QString& queuePath, const QDBusConnection& bus = QDBusConnection::sessionBus());

    bool isAvailable() override;
    bool requestAuthorization() override;
    QList<NotificationRequest> pendingRequests() override;
    void removePendingRequests(const QStringList& identifiers) override;
    bool add(const NotificationRequest& request) override;
    // Writes the file once when something changed, then makes sure the agent runs.
    void commit() override;

    // Starts the agent when it does not hold its bus name: by D-Bus activation when its service
    // file is installed, else the program beside this one.
    void ensureAgentRunning();

private:
    QList<NotificationRequest>& loaded();

    QString m_path;
    QDBusConnection m_bus;
    std::optional<QList<NotificationRequest>> m_pending;
    QHash<QString, qsizetype> m_positions; // identifier → index in m_pending
    bool m_changed = false;
};
