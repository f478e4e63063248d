// The change message on the application's local socket.
#include "shortcuts/ChangeAnnouncement.h"

#include "text/TextKit.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

namespace
{
// Sends record identifiers as one compact JSON line over a local socket in the user's runtime
// directory, blocking the caller until the write ends or fails. The limit applies to connecting
// and to writing separately, so one call can wait about two seconds.
constexpr int timeoutMs = 1000;

QString socketPath()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
        .filePath(QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".instance.sock"));
}
} // namespace

bool ChangeAnnouncement::announce(const QList<QUuid>& ids)
{
    // Without this variable, the path would be resolved against the working directory.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return false;
    QJsonArray texts;
    for (const QUuid& id : ids)
        texts.append(TextKit::uuidText(id));
    const QByteArray line
        = QJsonDocument(QJsonObject { { QStringLiteral("changed"), texts } }).toJson(QJsonDocument::Compact);

    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Compact JSON holds no line breaks, so the newline marks the message's end.
    socket.write(line + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}
