// The file of pending reminders, written by the application and read by the agent that delivers them.
#include "integrations/NotificationRequestQueue.h"

#include "integrations/DesktopServiceFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Translates the list of reminders to JSON and back, and loads or saves it as one file. encode()
// and triggerText() form the writing side, decode() and parseTrigger() the reading side, and each
// pair must agree on field names and on the fixed layout of the trigger. Failures come back as an
// empty optional or false rather than as exceptions, so callers can tell an empty queue from an
// unreadable one.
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
    // By hand: formatting and parsing through the locale machinery costs more than the rest of
    // a reschedule of thousands of requests.
    const QDate d = trigger.date();
    const QTime t = trigger.time();
    // Zero padding gives 19 characters for years up to 9999, such as "2026-03-05T09:00:00", the
    // only length parseTrigger() accepts. Milliseconds are dropped. As the agent's delivery
    // records use this text too, a new layout would no longer match keys already recorded.
    return QString::asprintf(
        "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

std::optional<QDateTime> NotificationRequestQueue::parseTrigger(const QString& text)
{
    // The length is tested first, so the indexing that follows stays inside the text.
    if (text.size() != 19 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-') || text[10] != QLatin1Char('T')
        || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
        return std::nullopt;
    // A failed conversion returns 0, which is a valid hour, minute or second. Without these flags
    // "2026-03-05Txx:00:00" would pass as midnight.
    bool ok[6] = {};
    const int year = QStringView(text).mid(0, 4).toInt(&ok[0]);
    const int month = QStringView(text).mid(5, 2).toInt(&ok[1]);
    const int day = QStringView(text).mid(8, 2).toInt(&ok[2]);
    const int hour = QStringView(text).mid(11, 2).toInt(&ok[3]);
    const int minute = QStringView(text).mid(14, 2).toInt(&ok[4]);
    const int second = QStringView(text).mid(17, 2).toInt(&ok[5]);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Numbers that parse can still name no real moment: 30 February fails the date check and hour
    // 24 the time check.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || !date.isValid() || !time.isValid())
        return std::nullopt;
    return NotificationRequest::wallTime(date, time);
}

QByteArray NotificationRequestQueue::encode(const QList<NotificationRequest>& requests)
{
    QJsonArray list;
    for (const NotificationRequest& request : requests) {
        QJsonObject o {
            { QStringLiteral("identifier"), request.identifier },
            { QStringLiteral("title"), request.title },
            { QStringLiteral("body"), request.body },
            { QStringLiteral("trigger"), triggerText(request.trigger) },
        };
        // Left out when empty; decode() reads a missing link as an empty string, so the request
        // comes back equal.
        if (!request.link.isEmpty())
            o.insert(QStringLiteral("link"), request.link);
        list.append(o);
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
    // A missing key gives an undefined value, which is not an array either, so the whole file is
    // refused. An empty array is accepted and gives an empty list.
    const QJsonValue list = document.object().value(QLatin1String("requests"));
    if (!list.isArray())
        return std::nullopt;
    QList<NotificationRequest> requests;
    for (const QJsonValue& value : list.toArray()) {
        // An entry that is not an object becomes an empty one, and the type checks below then skip
        // it. They test only for strings, so an empty title or body passes.
        const QJsonObject o = value.toObject();
        const QJsonValue identifier = o.value(QLatin1String("identifier"));
        const QJsonValue title = o.value(QLatin1String("title"));
        const QJsonValue body = o.value(QLatin1String("body"));
        const QJsonValue trigger = o.value(QLatin1String("trigger"));
        if (!identifier.isString() || !title.isString() || !body.isString() || !trigger.isString())
            continue;
        const std::optional<QDateTime> when = parseTrigger(trigger.toString());
        if (!when)
            continue;
        // The link came later: a request without one is still delivered, it just opens nothing.
        requests.append({ identifier.toString(), title.toString(), body.toString(), *when,
            o.value(QLatin1String("link")).toString() });
    }
    return requests;
}

std::optional<QList<NotificationRequest>> NotificationRequestQueue::load(const QString& path)
{
    QFile file(path);
    // Tested apart from opening, because a failed open alone would not tell a queue never written
    // from one that cannot be read.
    if (!file.exists())
        return QList<NotificationRequest> {};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool NotificationRequestQueue::save(const QString& path, const QList<NotificationRequest>& requests)
{
    // Passes on whether the write succeeded; NotificationDesktopCenter::commit() relies on it to
    // decide whether to keep its changes for another try.
    return DesktopServiceFiles::writePrivately(path, encode(requests));
}
