// The notification center of the Linux desktop: a file of pending requests and the agent that delivers them.
#include "integrations/NotificationDesktopCenter.h"

#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationRequestQueue.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Edits the list of pending reminders in memory and writes it back to the queue file as a whole.
// loaded() fills m_pending and its index m_positions on first need; add() and
// removePendingRequests() change both and set m_changed; commit() saves the list and then drops
// it. Edits therefore reach the agent only through commit(). Both a commit and a successful
// authorization end by making sure the agent runs, while availability is judged by the
// notification service's name on the bus.
QString NotificationCenterError::errorDescription() const
{
    return QCoreApplication::translate(
        "NotificationManager", "Le service de notifications du bureau a refusé la demande.");
}

namespace
{

const QString desktopNotificationService = QStringLiteral("org.freedesktop.Notifications");

bool serviceReachable(QDBusConnectionInterface* bus, const QString& name)
{
    // A service that is not running but can be started on demand counts as reachable too. A failed
    // bus query yields false or an empty list, so it reads as unreachable.
    return bus->isServiceRegistered(name).value() || bus->activatableServiceNames().value().contains(name);
}

// Installed beside the application; in the build tree, in its own folder.
QString agentProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : { here.filePath(QStringLiteral("vestaloom-agent")),
             here.filePath(QStringLiteral("../VestaloomAgent/vestaloom-agent")) }) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    // Last resort is the search path; the result is empty when nothing is found there, which
    // ensureAgentRunning() checks for.
    return QStandardPaths::findExecutable(QStringLiteral("vestaloom-agent"));
}

} // namespace

NotificationDesktopCenter::NotificationDesktopCenter(const QString& queuePath, const QDBusConnection& bus)
    : m_path(queuePath)
    , m_bus(bus)
{
}

bool NotificationDesktopCenter::isAvailable()
{
    return m_bus.isConnected() && m_bus.interface() && serviceReachable(m_bus.interface(), desktopNotificationService);
}

bool NotificationDesktopCenter::requestAuthorization()
{
    if (!isAvailable())
        return false;
    const QDBusMessage call
        = QDBusMessage::createMethodCall(desktopNotificationService, QStringLiteral("/org/freedesktop/Notifications"),
            desktopNotificationService, QStringLiteral("GetServerInformation"));
    // Blocks the calling thread for up to 10 seconds, so this belongs off the window's thread. The
    // content of the answer is not used: a reply that is not an error counts as permission.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw NotificationCenterError(reply.errorMessage().toStdString());
    ensureAgentRunning();
    return true;
}

// A queue file that cannot be read or decoded counts as an empty list here. The returned reference
// points into m_pending, so it must not be used after a reset of m_pending.
QList<NotificationRequest>& NotificationDesktopCenter::loaded()
{
    if (!m_pending) {
        m_pending = NotificationRequestQueue::load(m_path).value_or(QList<NotificationRequest> {});
        m_positions.clear();
        for (qsizetype i = 0; i < m_pending->size(); ++i)
            m_positions.insert(m_pending->at(i).identifier, i);
    }
    return *m_pending;
}

QList<NotificationRequest> NotificationDesktopCenter::pendingRequests()
{
    // Read afresh, unless this center holds changes not yet handed over.
    if (!m_changed)
        m_pending.reset();
    return loaded();
}

void NotificationDesktopCenter::removePendingRequests(const QStringList& identifiers)
{
    const QSet<QString> doomed(identifiers.cbegin(), identifiers.cend());
    QList<NotificationRequest>& pending = loaded();
    // When nothing matched, m_changed stays as it was, so commit() does not rewrite the file for
    // this call.
    if (pending.removeIf([&doomed](const NotificationRequest& r) { return doomed.contains(r.identifier); }) == 0)
        return;
    m_changed = true;
    // A removal shifts the entries behind it: with A, B, C at 0, 1, 2, removing A puts B at 0 and
    // C at 1. Old positions would make add() overwrite the wrong request.
    m_positions.clear();
    for (qsizetype i = 0; i < pending.size(); ++i)
        m_positions.insert(pending.at(i).identifier, i);
}

bool NotificationDesktopCenter::add(const NotificationRequest& request)
{
    // The identifier is the key of m_positions, and a request without a valid trigger could not be
    // written as a time.
    if (request.identifier.isEmpty() || !request.trigger.isValid())
        return false;
    QList<NotificationRequest>& pending = loaded();
    // Same identifier: the new request takes the old one's place.
    if (const auto at = m_positions.constFind(request.identifier); at != m_positions.cend()) {
        pending[*at] = request;
    } else {
        // The size before the append is the index the new entry gets, so this line must come
        // before it.
        m_positions.insert(request.identifier, pending.size());
        pending.append(request);
    }
    m_changed = true;
    return true;
}

void NotificationDesktopCenter::commit()
{
    if (m_changed && m_pending) {
        // A failed write keeps the changes, so the next commit tries again.
        if (NotificationRequestQueue::save(m_path, *m_pending)) {
            m_changed = false;
            // The file holds them now, and the next pass reads it afresh: a large park's requests
            // (tens of megabytes) are not kept between passes.
            m_pending.reset();
            m_positions = {};
        }
    }
    // Runs even when nothing was written, so a commit without changes still brings back an agent
    // that has ended.
    ensureAgentRunning();
}

void NotificationDesktopCenter::ensureAgentRunning()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return;
    QDBusConnectionInterface* bus = m_bus.interface();
    const QString name = DesktopServiceFiles::agentBusName();
    // Holding the bus name is the sign that an agent is running, which prevents starting another.
    if (bus->isServiceRegistered(name).value())
        return;
    if (bus->activatableServiceNames().value().contains(name)) {
        bus->startService(name);
        return;
    }
    const QString program = agentProgram();
    if (program.isEmpty())
        return;
    QStringList arguments;
    // The agent gets the folder only when it differs from the default location, so that it watches
    // the same queue file this application writes.
    if (DesktopServiceFiles::dataFolder() != QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        arguments << QStringLiteral("--data-folder") << DesktopServiceFiles::dataFolder();
    QProcess::startDetached(program, arguments);
}
