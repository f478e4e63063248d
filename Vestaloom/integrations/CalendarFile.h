// One .ics calendar file read and written with libical.
#pragma once

#include "base/DescribedError.h"

#include <QString>
#include <memory>
#include <stdexcept>

struct icalcomponent_impl;
using icalcomponent = struct icalcomponent_impl;

// A calendar file that cannot be read or written, with the message the settings show.
class CalendarFileError : public std::runtime_error, public DescribedError
{
public:
    enum class Kind { unreadable, unwritable };
    explicit CalendarFileError(Kind kind);
    Kind kind() const { return m_kind; }
    QString errorDescription() const override;

private:
    Kind m_kind;
};

struct CalendarComponentDeleter {
    void operator()(icalcomponent* component) const;
};
using CalendarComponent = std::unique_ptr<icalcomponent, CalendarComponentDeleter>;

// The file's VCALENDAR: its events are what the synchronisation reads and changes; every other
// component and property is kept as it was.
namespace CalendarFile
{

// An empty calendar with its display name (X-WR-CALNAME).
CalendarComponent make(const QString& title);
// Throws CalendarFileError(unreadable) when the file cannot be read or holds no VCALENDAR.
CalendarComponent read(const QString& path);
// Replaces the file atomically; throws CalendarFileError(unwritable).
void write(const QString& path, icalcomponent* calendar);
// Whether the calendar in the file takes changes: the user may write the file, and its owner has
// not made it read-only (a mark the superuser's access would otherwise pass over).
bool isWritable(const QString& path);

// X-WR-CALNAME, else nothing.
QString title(icalcomponent* calendar);
// The title of the calendar in the file, read from its head (the properties before its first
// component) unless it is not there; throws CalendarFileError(unreadable) as read() does.
QString readTitle(const QString& path);

// The text as a TEXT value may carry it: the control characters the format forbids are dropped;
// tabs stay, and line breaks become line feeds, which libical writes escaped.
QByteArray textValue(const QString& text);

} // namespace CalendarFile
