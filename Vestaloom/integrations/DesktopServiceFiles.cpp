// Where the application and its agent keep the files of the desktop services, and how they write them.
#include "integrations/DesktopServiceFiles.h"

#include "files/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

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
    // Reminders and item names are private: the new file is the user's alone, whatever the old one's mode.
    AtomicFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return AtomicFile::write(path, bytes, options) == 0;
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
