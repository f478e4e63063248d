// The file of pending reminders, written by the application and read by the agent that delivers them.
#pragma once

#include "integrations/NotificationRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// "notification-requests.json" in the data folder: {"version":1,"requests":[{"identifier",
// "title","body","trigger":"yyyy-MM-ddTHH:mm:ss"}]} with the trigger as a wall time without
// zone. The application replaces the whole file at once; the agent only reads it.
namespace NotificationRequestQueue
{

QString fileName();
QString filePath();

QByteArray encode(const QList<NotificationRequest>& requests);
// Nothing when the bytes are not such a file; a request with a missing field or an unreadable
// trigger is left out, so one bad entry does not silence the others.
std::optional<QList<NotificationRequest>> decode(const QByteArray& bytes);

// The requests of the file: none when it is missing; nothing when it cannot be read or decoded.
std::optional<QList<NotificationRequest>> load(const QString& path);
bool save(const QString& path, const QList<NotificationRequest>& requests);

// The trigger's text in the file ("yyyy-MM-ddTHH:mm:ss"); also the key under which the agent
// records a delivery. And its reading, as a wall time (NotificationRequest::wallTime).
QString triggerText(const QDateTime& trigger);
std::optional<QDateTime> parseTrigger(const QString& text);

} // namespace NotificationRequestQueue
