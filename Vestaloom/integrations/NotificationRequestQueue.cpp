// The file of pending reminders, written by the application and read by the agent that delivers them.
#include "integrations/NotificationRequestQueue.h"

#include "integrations/DesktopServiceFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

const QLatin1String triggerFormat("yyyy-MM-dd'T'HH:mm:ss");

} // namespace

QString NotificationRequestQueue::fileName()
{
    return QStringLiteral("notification-requests.json");
}

QString NotificationRequestQueue::filePath()
{
    return QDir(DesktopServiceFiles::dataFolder()).filePath(fileName());
}

QString NotificationRequestQueue::triggerText(const QDateTime& trigger)
{
    return trigger.toLocalTime().toString(triggerFormat);
}

QByteArray NotificationRequestQueue::encode(const QList<NotificationRequest>& requests)
{
    QJsonArray list;
    for (const NotificationRequest& request : requests) {
        list.append(QJsonObject {
            { QStringLiteral("identifier"), request.identifier },
            { QStringLiteral("title"), request.title },
            { QStringLiteral("body"), request.body },
            { QStringLiteral("trigger"), triggerText(request.trigger) },
        });
    }
    const QJsonObject root { { QStringLiteral("version"), 1 }, { QStringLiteral("requests"), list } };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<QList<NotificationRequest>> NotificationRequestQueue::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QLatin1String("requests"));
    if (!list.isArray())
        return std::nullopt;
    QList<NotificationRequest> requests;
    for (const QJsonValue& value : list.toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonValue identifier = o.value(QLatin1String("identifier"));
        const QJsonValue title = o.value(QLatin1String("title"));
        const QJsonValue body = o.value(QLatin1String("body"));
        const QJsonValue trigger = o.value(QLatin1String("trigger"));
        if (!identifier.isString() || !title.isString() || !body.isString() || !trigger.isString())
            continue;
        QDateTime when = QDateTime::fromString(trigger.toString(), triggerFormat);
        if (!when.isValid())
            continue;
        when.setTimeSpec(Qt::LocalTime);
        requests.append({ identifier.toString(), title.toString(), body.toString(), when });
    }
    return requests;
}

std::optional<QList<NotificationRequest>> NotificationRequestQueue::load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QList<NotificationRequest> {};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool NotificationRequestQueue::save(const QString& path, const QList<NotificationRequest>& requests)
{
    return DesktopServiceFiles::writePrivately(path, encode(requests));
}
