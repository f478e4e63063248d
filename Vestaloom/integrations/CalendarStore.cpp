// The calendar folder opened for one operation: its calendars, one .ics file each.
#include "integrations/CalendarStore.h"

#include "integrations/CalendarFile.h"
#include "integrations/DesktopServiceFiles.h"
#include "store/AppError.h"

#include <QDir>
#include <QFileInfo>

namespace
{

const QString suffix = QStringLiteral(".ics");

// Only the last suffix is cut: "a.b.ics" gives "a.b", from which calendar() builds the same file
// name again. An unreadable file gives nothing instead of an error, so it cannot stop the listing
// of the others.
std::optional<CalendarInfo> describe(const QFileInfo& file)
{
    try {
        const QString identifier = file.completeBaseName();
        const QString title = CalendarFile::readTitle(file.filePath());
        return CalendarInfo { identifier, title.isEmpty() ? identifier : title, file.filePath(),
            CalendarFile::isWritable(file.filePath()) };
    } catch (const CalendarFileError&) {
        return std::nullopt;
    }
}

// The title as a file name: no folder separators, no hidden file.
QString fileStem(const QString& title)
{
    // "../Maison" becomes "..-Maison" and then "-Maison"; a title of dots alone ends up as
    // "calendar".
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("calendar") : stem;
}

} // namespace

CalendarStore::CalendarStore(const QString& folder)
    : m_folder(folder)
{
}

QList<CalendarInfo> CalendarStore::calendars() const
{
    QList<CalendarInfo> found;
    const QDir dir(m_folder);
    // A missing folder gives an empty list, not an error.
    for (const QFileInfo& file : dir.entryInfoList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name)) {
        if (std::optional<CalendarInfo> info = describe(file))
            found.append(std::move(*info));
    }
    return found;
}

std::optional<CalendarInfo> CalendarStore::calendar(const QString& identifier) const
{
    // Keeps the lookup to visible files directly inside the folder, the same limits fileStem()
    // puts on new names.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || identifier.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const QFileInfo file(QDir(m_folder).filePath(identifier + suffix));
    if (!file.isFile())
        return std::nullopt;
    return describe(file);
}

CalendarInfo CalendarStore::createCalendar(const QString& title) const
{
    const QDir dir(m_folder);
    const QString stem = fileStem(title);
    QString identifier = stem;
    // Takes the first free name: "Maison", then "Maison-2", then "Maison-3". The title in the file
    // stays without the number.
    for (int n = 2; QFileInfo::exists(dir.filePath(identifier + suffix)); ++n)
        identifier = stem + QLatin1Char('-') + QString::number(n);
    const QString path = dir.filePath(identifier + suffix);
    try {
        // The temporary calendar lives until the whole statement ends, so the raw pointer is valid
        // throughout the write.
        CalendarFile::write(path, CalendarFile::make(title).get());
    } catch (const CalendarFileError&) {
        throw AppError::calendarHasNoWritableSource();
    }
    return { identifier, title, path, true };
}
