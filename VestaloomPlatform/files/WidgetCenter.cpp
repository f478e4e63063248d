// The request that the widget program reload what it shows.
#include "files/WidgetCenter.h"

#include "files/AppGroupContainer.h"
#include "files/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

void WidgetCenter::reloadAllTimelines(const QString& groupIdentifier)
{
    const std::optional<QString> folder = AppGroupContainer::path(groupIdentifier);
    if (!folder)
        return;
    const QDir dir(*folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        // Setting the time needs an open file; reading is enough and leaves the content alone.
        if (file.open(QIODevice::ReadOnly))
            file.setFileTime(now, QFileDevice::FileModificationTime);
    }
    // Replaced, never rewritten in place: the rename is what a folder watch reports.
    AtomicFile::write(dir.filePath(markerFileName()), now.toString(Qt::ISODate).toUtf8(),
        { QFileDevice::ReadOwner | QFileDevice::WriteOwner });
}
