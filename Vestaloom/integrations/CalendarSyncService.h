// Writes the warranty deadlines as all-day events with alarms into one .ics calendar.
#pragma once

#include "integrations/CalendarStore.h"
#include "plans/WarrantyCalendarEventPlan.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

class Calendar;
class ModelContainer;
struct icalcomponent_impl;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// No state of its own. The window's thread only computes the plans; the file work runs on the
// calendar queue, one pass at a time, and each pass reads the target file once, matches events
// by their URL whatever their date, and replaces the file once. Failures reach the future as
// AppError (access, no source) or CalendarFileError (a file that cannot be read or written).
namespace CalendarSyncService
{

// The title of the calendar named after the product.
QString defaultCalendarTitle();

// The calendar folder; throws AppError::calendarAccessDenied when it exists but cannot be read.
CalendarStore requestAccess();
CalendarStore requestAccess(const QString& folder);

// The writable calendars, by title in the order of file names (numbers by value), stable.
QFuture<QList<CalendarInfo>> writableCalendars();
QList<CalendarInfo> writableCalendars(const CalendarStore& store);

// The calendar of that identifier, else the first titled exactly "Vestaloom", else a new one.
CalendarInfo targetCalendar(const CalendarStore& store, const std::optional<QString>& identifier);

// Writes every field of the event from the plan, alarms replaced.
void configure(icalcomponent_impl* event, const WarrantyCalendarEventPlan& plan, const Calendar& calendar);

// One pass over all the items of the store; the number of plans. A calendar file that cannot be
// written fails the pass (CalendarFileError), whether or not an event changed.
QFuture<int> sync(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const std::optional<QString>& targetIdentifier);
// The same pass with the items read and planned by the shell's store reader, in a context of
// its own on the container (the store as saved). A pass asked later wins: one that finishes
// planning after it writes nothing. A reading called off (quitting) writes nothing either.
QFuture<int> syncStore(ModelContainer& container, const std::optional<QString>& targetIdentifier);
// The pass itself, on the calling thread.
int sync(const QList<WarrantyCalendarEventPlan>& plans, const std::optional<QString>& targetIdentifier,
    const CalendarStore& store, const Calendar& calendar);

} // namespace CalendarSyncService
