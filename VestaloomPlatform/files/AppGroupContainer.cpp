// The folder that the application and its widget share.
#include "files/AppGroupContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> AppGroupContainer::path(const QString& groupIdentifier)
{
    // The identifier becomes one folder name: nothing that could climb out of the data directory.
    if (groupIdentifier.isEmpty() || groupIdentifier.contains(QLatin1Char('/')) || groupIdentifier == QLatin1String(".")
        || groupIdentifier == QLatin1String(".."))
        return std::nullopt;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return std::nullopt;
    const QString folder = QDir(dataHome).filePath(groupIdentifier);
    if (QFileInfo(folder).isDir())
        return folder;
    if (!QDir().mkpath(dataHome))
        return std::nullopt;
    // Made with its final mode at once, so there is no moment when others could enter it.
    if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        && !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}
