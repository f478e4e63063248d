// The agent's delivery of the pending reminders through the desktop's notification service.
#include "integrations/NotificationDeliverer.h"

#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationRequestQueue.h"
#include "integrations/NotificationWallClockTimer.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <optional>

namespace
{

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
constexpr qint64 retryDelayMs = 60 * 1000;

} // namespace

NotificationDeliverer::NotificationDeliverer(const QString& folder, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_bus(bus)
    , m_timer(new NotificationWallClockTimer(this))
    , m_settle(new QTimer(this))
{
    // Changes to the folder come in bursts (temporary file, rename): one pass after they settle.
    m_settle->setSingleShot(true);
    m_settle->setInterval(200);
    connect(m_settle, &QTimer::timeout, this, [this] { deliverDue(QDateTime::currentDateTime()); });
    connect(m_timer, &NotificationWallClockTimer::fired, this, [this] { deliverDue(QDateTime::currentDateTime()); });
}

NotificationDeliverer::~NotificationDeliverer() = default;

QString NotificationDeliverer::deliveryKey(const NotificationRequest& request)
{
    return request.identifier + QLatin1Char('@') + NotificationRequestQueue::triggerText(request.trigger);
}

void NotificationDeliverer::start()
{
    QDir().mkpath(m_folder);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_folder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &NotificationDeliverer::schedulePass);
    deliverDue(QDateTime::currentDateTime());
}

void NotificationDeliverer::schedulePass()
{
    m_settle->start();
}

void NotificationDeliverer::deliverDue(const QDateTime& now)
{
    const std::optional<QList<NotificationRequest>> queue
        = NotificationRequestQueue::load(QDir(m_folder).filePath(NotificationRequestQueue::fileName()));
    if (!queue) {
        // Unreadable for now (being replaced, or damaged): keep the record as it is and look again.
        m_nextWake = now.addMSecs(retryDelayMs);
        m_timer->arm(m_nextWake);
        return;
    }
    const QSet<QString> delivered = loadRecord();
    QSet<QString> record;
    QDateTime next;
    bool failed = false;
    for (const NotificationRequest& request : *queue) {
        const QString key = deliveryKey(request);
        if (delivered.contains(key) || record.contains(key)) {
            record.insert(key);
            continue;
        }
        const QDateTime due = request.triggerInstant();
        if (due > now) {
            if (!next.isValid() || due < next)
                next = due;
            continue;
        }
        // Recorded before it is shown: an agent ended in between loses this reminder rather
        // than showing it a second time after its restart.
        record.insert(key);
        saveRecord(record | delivered);
        if (!notify(request)) {
            record.remove(key);
            saveRecord(record | delivered);
            failed = true;
        }
    }
    // Forget what left the queue: the record only has to cover the pending requests.
    if (record != delivered)
        saveRecord(record);
    if (failed) {
        const QDateTime retry = now.addMSecs(retryDelayMs);
        if (!next.isValid() || retry < next)
            next = retry;
    }
    m_nextWake = next;
    if (next.isValid())
        m_timer->arm(next);
    else
        m_timer->disarm();
}

bool NotificationDeliverer::notify(const NotificationRequest& request)
{
    QDBusMessage call = QDBusMessage::createMethodCall(notificationService,
        QStringLiteral("/org/freedesktop/Notifications"), notificationService, QStringLiteral("Notify"));
    call << QStringLiteral("Vestaloom") << 0u << QString() << request.title << request.body << QStringList()
         << QVariantMap() << -1;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 25000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QSet<QString> NotificationDeliverer::loadRecord() const
{
    QFile file(QDir(m_folder).filePath(recordFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> record;
    for (const QJsonValue& key :
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("delivered")).toArray())
        record.insert(key.toString());
    return record;
}

void NotificationDeliverer::saveRecord(const QSet<QString>& record) const
{
    QStringList keys(record.cbegin(), record.cend());
    keys.sort();
    const QJsonObject root { { QStringLiteral("delivered"), QJsonArray::fromStringList(keys) } };
    DesktopServiceFiles::writePrivately(
        QDir(m_folder).filePath(recordFileName()), QJsonDocument(root).toJson(QJsonDocument::Compact));
}
