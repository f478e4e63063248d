#include "ipc/InstanceChannel.h"

#include "logging/Logging.h"
#include "text/TextKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr qsizetype maximumLineLength = 64 * 1024;

QString nameOrDefault(const QString& name)
{
    return name.isEmpty() ? InstanceChannel::defaultName() : name;
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Makes the folder owner-only when it is missing; the reason it cannot be trusted, or empty when
// it is the user's alone: in a folder others can enter or replace, another user could listen
// first and receive the user's links.
QString refusalOf(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(folder);
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.isSymLink())
        return QStringLiteral("it is a link");
    if (!info.isDir())
        return QStringLiteral("it is not a folder");
    if (info.ownerId() != ::getuid())
        return QStringLiteral("another user owns it");
    if (info.permissions() & others)
        return QStringLiteral("others may enter it");
    return {};
}

// $XDG_RUNTIME_DIR; without it a folder of the user's own in the temporary folder, and when that
// one is refused (anyone can make it first) a folder in the user's cache, which only the user
// can make. Empty when neither can be trusted: then no instance listens and none is reached.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString candidates[] = {
        QDir::temp().filePath(QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER "-%1").arg(::getuid())),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            .filePath(QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER "-runtime")),
    };
    for (const QString& folder : candidates) {
        const QString refusal = refusalOf(folder);
        if (refusal.isEmpty())
            return folder;
        qCWarning(logCategory("InstanceChannel")) << "Instance folder refused," << refusal << ':' << folder;
    }
    return {};
}

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::getuid();
}

} // namespace

InstanceChannel::InstanceChannel(const QString& name, QObject* parent)
    : QObject(parent)
    , m_path(socketPath(name))
{
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
}

InstanceChannel::~InstanceChannel()
{
    m_server.close();
}

QString InstanceChannel::defaultName()
{
    return QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".instance");
}

QString InstanceChannel::socketPath(const QString& name)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(nameOrDefault(name) + QStringLiteral(".sock"));
}

bool InstanceChannel::listen()
{
    if (m_server.isListening())
        return true;
    if (m_path.isEmpty())
        return false;
    // One election at a time: two launches that both found no answer would otherwise each
    // remove the other's socket and listen, and both would open a window.
    // An election lasts a few milliseconds: a lock file older than a second was left by a launch
    // that died, or made by someone else, and must not hold this launch (nor leave it without
    // its channel) for long.
    QLockFile election(m_path.chopped(5) + QStringLiteral(".lock"));
    election.setStaleLockTime(1000);
    if (!election.tryLock(1500))
        return false;
    // A socket file that nobody answers on is the remains of an instance that did not close.
    if (QFile::exists(m_path)) {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(300))
            return false;
        QLocalServer::removeServer(m_path);
    }
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_path))
        return false;
    // Qt leaves the owner's execute bit; the socket needs read and write only.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool InstanceChannel::isListening() const
{
    return m_server.isListening();
}

void InstanceChannel::close()
{
    m_server.close();
}

void InstanceChannel::acceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                QByteArray line = socket->readLine(maximumLineLength + 1);
                if (!line.endsWith('\n')) {
                    socket->abort();
                    return;
                }
                line.chop(1);
                handleLine(line);
            }
            if (socket->bytesAvailable() > maximumLineLength)
                socket->abort();
        });
    }
}

void InstanceChannel::handleLine(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    if (object.size() != 1)
        return;
    if (const QJsonValue open = object.value(QStringLiteral("open")); open.isString()) {
        emit openRequested(open.toString());
    } else if (object.value(QStringLiteral("activate")).toBool(false)) {
        emit activateRequested();
    } else if (const QJsonValue changedIds = object.value(QStringLiteral("changed")); changedIds.isArray()) {
        QList<QUuid> ids;
        for (const QJsonValue& value : changedIds.toArray()) {
            const std::optional<QUuid> id = TextKit::parseUuid(value.toString());
            if (!id)
                return;
            ids.append(*id);
        }
        emit changed(ids);
    }
}

bool InstanceChannel::sendLine(const QByteArray& line, const QString& name, int timeoutMs)
{
    const QString path = socketPath(name);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Links and changes go to this user's own instance only.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool InstanceChannel::sendOpen(const QString& url, const QString& name, int timeoutMs)
{
    return sendLine(compact(QJsonObject { { QStringLiteral("open"), url } }), name, timeoutMs);
}

bool InstanceChannel::sendActivate(const QString& name, int timeoutMs)
{
    return sendLine(compact(QJsonObject { { QStringLiteral("activate"), true } }), name, timeoutMs);
}

bool InstanceChannel::sendChanged(const QList<QUuid>& ids, const QString& name, int timeoutMs)
{
    QJsonArray array;
    for (const QUuid& id : ids)
        array.append(TextKit::uuidText(id));
    return sendLine(compact(QJsonObject { { QStringLiteral("changed"), array } }), name, timeoutMs);
}
