// One .ics calendar file read and written with libical.
#include "integrations/CalendarFile.h"

#include "integrations/DesktopServiceFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <libical/ical.h>
#include <unistd.h>

// what() carries a fixed English text, while errorDescription() gives the translated message.
CalendarFileError::CalendarFileError(Kind kind)
    : std::runtime_error(kind == Kind::unreadable ? "calendar file unreadable" : "calendar file unwritable")
    , m_kind(kind)
{
}

QString CalendarFileError::errorDescription() const
{
    // The context name is part of the translation lookup, so changing it would lose the translated
    // texts.
    return m_kind == Kind::unreadable
        ? QCoreApplication::translate("CalendarSyncService", "Le calendrier n’a pas pu être lu.")
        : QCoreApplication::translate("CalendarSyncService", "Le calendrier n’a pas pu être enregistré.");
}

// Freeing a component also frees the properties and components still attached to it, so a child
// kept beyond its parent must be removed first.
void CalendarComponentDeleter::operator()(icalcomponent* component) const
{
    icalcomponent_free(component);
}

// Each property belongs to the calendar once added, and is freed with it.
CalendarComponent CalendarFile::make(const QString& title)
{
    CalendarComponent calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Vestaloom//Vestaloom//FR"));
    // An X property is created from its value alone; its name is set separately.
    icalproperty* name = icalproperty_new_x(title.toUtf8().constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    return calendar;
}

// An unopenable file, text without a component and a component holding no calendar all end in the
// same unreadable error.
CalendarComponent CalendarFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CalendarFileError(CalendarFileError::Kind::unreadable);
    const QByteArray bytes = file.readAll();
    CalendarComponent parsed(icalparser_parse_string(bytes.constData()));
    if (!parsed)
        throw CalendarFileError(CalendarFileError::Kind::unreadable);
    if (icalcomponent_isa(parsed.get()) == ICAL_VCALENDAR_COMPONENT)
        return parsed;
    // Several top-level components come back wrapped in an XROOT: take the first calendar.
    for (icalcomponent* c = icalcomponent_get_first_component(parsed.get(), ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(parsed.get(), ICAL_VCALENDAR_COMPONENT)) {
        // Detached before parsed goes out of scope, or the calendar would be freed along with its
        // wrapper. The loop returns on its first turn.
        icalcomponent_remove_component(parsed.get(), c);
        return CalendarComponent(c);
    }
    throw CalendarFileError(CalendarFileError::Kind::unreadable);
}

// The text is built in full, properties before components, and the file is touched only at the
// end. A failure while building therefore leaves the file as it was.
void CalendarFile::write(const QString& path, icalcomponent* calendar)
{
    // One child at a time: libical's text of a whole calendar grows one buffer by copies, which
    // costs more than the rest of a pass once the calendar holds thousands of events.
    QByteArray bytes("BEGIN:VCALENDAR\r\n");
    // Takes over the buffer: the calls ending in _r return memory that the caller must free.
    const auto append = [&bytes](char* text) {
        if (!text)
            throw CalendarFileError(CalendarFileError::Kind::unwritable);
        bytes += text;
        icalmemory_free_buffer(text);
    };
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY))
        append(icalproperty_as_ical_string_r(p));
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
        append(icalcomponent_as_ical_string_r(c));
    bytes += "END:VCALENDAR\r\n";
    if (!DesktopServiceFiles::writePrivately(path, bytes))
        throw CalendarFileError(CalendarFileError::Kind::unwritable);
}

// Collects lines up to the first nested component, such as BEGIN:VEVENT, then closes the calendar
// itself so that this short head parses alone.
QString CalendarFile::readTitle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CalendarFileError(CalendarFileError::Kind::unreadable);
    // A calendar of thousands of events takes seconds to parse; its name stands in its first lines.
    QByteArray head;
    while (!file.atEnd()) {
        // A line longer than 65536 bytes arrives in pieces, which are joined again in head.
        const QByteArray line = file.readLine(64 * 1024);
        if (line.startsWith("BEGIN:") && !line.startsWith("BEGIN:VCALENDAR")) {
            head += "END:VCALENDAR\r\n";
            const CalendarComponent parsed(icalparser_parse_string(head.constData()));
            if (!parsed || icalcomponent_isa(parsed.get()) != ICAL_VCALENDAR_COMPONENT)
                throw CalendarFileError(CalendarFileError::Kind::unreadable);
            if (QString found = title(parsed.get()); !found.isEmpty())
                return found;
            break; // named further down, if at all: read as a whole
        }
        head += line;
    }
    // Also reached by a calendar without any component, where no nested BEGIN stops the loop.
    return title(read(path).get());
}

// A file of the current user with mode 0444 is refused even when that user is the superuser. For a
// file of another owner, the access check alone decides.
bool CalendarFile::isWritable(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && (info.ownerId() != ::geteuid() || info.permission(QFileDevice::WriteOwner));
}

// The first matching property wins, even if its value is empty.
QString CalendarFile::title(icalcomponent* calendar)
{
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), "X-WR-CALNAME") == 0)
            return QString::fromUtf8(icalproperty_get_x(p));
    }
    return {};
}

// Filters in place: kept never passes i, so no byte is overwritten before it is read. "a\r\nb" and
// "a\rb" both become "a\nb". The uchar cast matters where char is signed: the bytes of accented
// letters would count as negative and be dropped as control characters.
QByteArray CalendarFile::textValue(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    char* data = bytes.data(); // detached once, not at every character
    const qsizetype size = bytes.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        char c = data[i];
        if (c == '\r') {
            if (i + 1 < size && data[i + 1] == '\n')
                continue;
            c = '\n';
        } else if ((uchar(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
            continue;
        }
        data[kept++] = c;
    }
    bytes.truncate(kept);
    return bytes;
}
