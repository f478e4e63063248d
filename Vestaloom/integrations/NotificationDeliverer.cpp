// The agent's delivery of the pending reminders through the desktop's notification service.
#include "integrations/NotificationDeliverer.h"

#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationRequestQueue.h"
#include "integrations/NotificationWallClockTimer.h"
#include "integrations/ReminderLinkOpener.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace
{

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString defaultAction = QStringLiteral("default");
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
    // No sender named: naming the service's well-known name makes Qt ask the bus for its owner with a
    // blocking call, which libdbus aborts on when the session's bus goes away meanwhile. Only the ids
    // this agent was given are followed, whoever signals them.
    m_bus.connect(QString(), notificationPath, notificationService, QStringLiteral("ActionInvoked"), this,
        SLOT(actionInvoked(uint, QString)));
    m_bus.connect(QString(), notificationPath, notificationService, QStringLiteral("NotificationClosed"), this,
        SLOT(notificationClosed(uint, uint)));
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
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &NotificationDeliverer::folderChanged);
    deliverDue(QDateTime::currentDateTime());
}

void NotificationDeliverer::folderChanged()
{
    // The folder also holds this agent's record and the application's other files: only a new
    // queue file is worth a pass.
    if (queueStamp() != m_queueStamp)
        m_settle->start();
}

QByteArray NotificationDeliverer::queueStamp() const
{
    // The application replaces the file whole (a new inode each time); size and times catch an
    // editor writing in place.
    struct stat status {
    };
    if (::stat(QFile::encodeName(QDir(m_folder).filePath(NotificationRequestQueue::fileName())).constData(), &status)
        != 0)
        return {};
    return QString::asprintf("%llu:%llu:%lld:%lld.%ld:%lld.%ld", qulonglong(status.st_dev), qulonglong(status.st_ino),
        qlonglong(status.st_size), qlonglong(status.st_mtim.tv_sec), long(status.st_mtim.tv_nsec),
        qlonglong(status.st_ctim.tv_sec), long(status.st_ctim.tv_nsec))
        .toLatin1();
}

void NotificationDeliverer::deliverDue(const QDateTime& now)
{
    if (!m_record) {
        m_written = loadRecord();
        m_record = m_written;
    }
    m_queueStamp = queueStamp();
    const std::optional<QList<NotificationRequest>> queue
        = NotificationRequestQueue::load(QDir(m_folder).filePath(NotificationRequestQueue::fileName()));
    if (!queue) {
        // Unreadable for now (being replaced, or damaged): keep the record as it is and look again.
        wakeAt(now.addMSecs(retryDelayMs));
        return;
    }
    QSet<QString> pendingKeys;
    QList<std::pair<NotificationRequest, QString>> due;
    QDateTime next;
    for (const NotificationRequest& request : *queue) {
        const QString key = deliveryKey(request);
        if (pendingKeys.contains(key))
            continue;
        pendingKeys.insert(key);
        if (m_record->contains(key))
            continue;
        const QDateTime trigger = request.triggerInstant();
        if (trigger > now) {
            if (!next.isValid() || trigger < next)
                next = trigger;
            continue;
        }
        due.append({ request, key });
    }
    // Forget what left the queue: the record only has to cover the pending requests.
    m_record->intersect(pendingKeys);
    // Recorded before they are shown: an agent ended in between loses these reminders rather
    // than showing them a second time after its restart.
    for (const auto& [request, key] : due)
        m_record->insert(key);
    const bool recorded = writeRecord();
    for (const auto& [request, key] : due)
        notify(request, key, now);
    // A record that could not be written is tried again with the next retry.
    if (!recorded) {
        const QDateTime retry = now.addMSecs(retryDelayMs);
        if (!next.isValid() || retry < next)
            next = retry;
    }
    wakeAt(next);
}

void NotificationDeliverer::wakeAt(const QDateTime& instant)
{
    m_nextWake = instant;
    if (instant.isValid())
        m_timer->arm(instant);
    else
        m_timer->disarm();
}

void NotificationDeliverer::notify(const NotificationRequest& request, const QString& key, const QDateTime& passInstant)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        notificationService, notificationPath, notificationService, QStringLiteral("Notify"));
    // Without a link there is nothing to open, so nothing to activate.
    const QStringList actions
        = request.link.isEmpty() ? QStringList() : QStringList { defaultAction, QStringLiteral("Afficher") };
    call << QStringLiteral("Vestaloom") << 0u << QString() << request.title << request.body << actions << QVariantMap()
         << -1;
    ++m_unanswered;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, notifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, key, passInstant, link = request.link](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            --m_unanswered;
            if (w->isError()) {
                refused(key, passInstant);
                return;
            }
            const QDBusPendingReply<uint> reply = *w;
            if (!link.isEmpty() && reply.isValid())
                m_links.insert(reply.value(), link);
        });
}

void NotificationDeliverer::actionInvoked(uint id, const QString& actionKey)
{
    // The service tells every client of every activation: only this agent's own notifications count.
    if (actionKey != defaultAction)
        return;
    const QString link = m_links.value(id);
    if (!link.isEmpty())
        ReminderLinkOpener::open(link);
}

void NotificationDeliverer::notificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    m_links.remove(id);
}

void NotificationDeliverer::refused(const QString& key, const QDateTime& passInstant)
{
    if (m_record->remove(key))
        writeRecord();
    const QDateTime retry = passInstant.addMSecs(retryDelayMs);
    if (!m_nextWake.isValid() || retry < m_nextWake)
        wakeAt(retry);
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

bool NotificationDeliverer::writeRecord()
{
    if (*m_record == m_written)
        return true;
    QStringList keys(m_record->cbegin(), m_record->cend());
    keys.sort();
    const QJsonObject root { { QStringLiteral("delivered"), QJsonArray::fromStringList(keys) } };
    if (!DesktopServiceFiles::writePrivately(
            QDir(m_folder).filePath(recordFileName()), QJsonDocument(root).toJson(QJsonDocument::Compact)))
        return false;
    m_written = *m_record;
    return true;
}
