#include "ipc/InstanceChannel.h"

#include "text/TextKit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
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
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        return QDir::temp().filePath(QStringLiteral("%1-%2.sock").arg(nameOrDefault(name)).arg(getuid()));
    return QDir(folder).filePath(nameOrDefault(name) + QStringLiteral(".sock"));
}

bool InstanceChannel::listen()
{
    if (m_server.isListening())
        return true;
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

void InstanceChannel::acceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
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
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
