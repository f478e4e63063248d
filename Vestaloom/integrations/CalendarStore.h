// The calendar folder opened for one operation: its calendars, one .ics file each.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// A calendar of the folder. Its identifier is the file's name without ".ics"; its title is the
// file's X-WR-CALNAME, else that name. It is writable when the file is.
struct CalendarInfo {
    QString identifier;
    QString title;
    QString path;
    bool writable = false;

    friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

// Stands where the platform's event store would: access is the folder being readable, a source
// to create calendars in is the folder existing or being creatable. Keeps nothing between uses.
class CalendarStore
{
public:
    explicit CalendarStore(const QString& folder);

    const QString& folder() const { return m_folder; }

    // The folder's calendars in file-name order; a file that cannot be read is left out.
    QList<CalendarInfo> calendars() const;
    std::optional<CalendarInfo> calendar(const QString& identifier) const;

    // A new empty calendar with that title, written at once; throws
    // AppError::calendarHasNoWritableSource when the folder cannot be made or written into.
    CalendarInfo createCalendar(const QString& title) const;

private:
    QString m_folder;
};
