// Where the application and its agent keep the files of the desktop services, and how they write them.
#include "integrations/DesktopServiceFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <array>

namespace
{

QMutex overrideMutex;
QString overriddenFolder; // guarded by overrideMutex

} // namespace

QString DesktopServiceFiles::dataFolder()
{
    {
        const QMutexLocker lock(&overrideMutex);
        if (!overriddenFolder.isEmpty())
            return overriddenFolder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DesktopServiceFiles::overrideDataFolder(const QString& path)
{
    const QMutexLocker lock(&overrideMutex);
    overriddenFolder = path;
}

QString DesktopServiceFiles::calendarFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("calendars"));
}

bool DesktopServiceFiles::writePrivately(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !QFileInfo(folder).isDir())
            return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file would take the old file's mode; reminders and item names are private.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QThreadPool& DesktopServiceFiles::serialQueue(Queue queue)
{
    static std::array<QThreadPool, 4> queues;
    static const bool configured = [] {
        for (QThreadPool& pool : queues) {
            pool.setMaxThreadCount(1);
            pool.setExpiryTimeout(-1);
        }
        return true;
    }();
    Q_UNUSED(configured);
    return queues[static_cast<std::size_t>(queue)];
}

QString DesktopServiceFiles::agentBusName()
{
    return QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".Agent");
}

QString DesktopServiceFiles::searchProviderObjectPath()
{
    return QStringLiteral("/") + QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER).replace(QLatin1Char('.'), QLatin1Char('/'))
        + QStringLiteral("/SearchProvider");
}
