/*
 * Asks a file manager over D-Bus to show a path, and opens the path directly when the session bus
 * is unavailable or the call fails.
 */
#include "settings/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

void FileManagerReveal::reveal(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(url);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, left empty here.
    call << QStringList { url.toString() } << QString();
    // Asynchronous: a file manager started by activation must not freeze the window meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The reply arrives after reveal() has returned, so the lambda holds its own copy of `url` and
    // the parentless watcher deletes itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError())
            QDesktopServices::openUrl(url);
    });
}
