// The application's single source of the current date, pinnable for demonstrations.
#pragma once

#include "calendar/Calendar.h"

#include <QDateTime>
#include <QLatin1String>
#include <QStringList>
#include <optional>

// Screens and services take `now` from here and pass it to the date rules; the rules never
// read the clock themselves. Launched with "-demo-reference-date YYYY-MM-DD" (or
// "-demo-reference-date=YYYY-MM-DD"), the process runs its whole life at noon of that day in
// the user's calendar, so a demonstration shows the same deadlines every time.
namespace VestaloomClock
{

inline constexpr QLatin1String referenceDateArgument("-demo-reference-date");

// Noon of the day named by the first occurrence of the argument, in the calendar's time zone;
// nothing when the argument is missing, malformed or names a day the calendar would roll
// over (2025-02-30). Pure: reads nothing but its arguments.
std::optional<QDateTime> referenceDate(const QStringList& arguments, const Calendar& calendar);

// referenceDate() over the process's launch arguments and the current calendar, computed once
// on first use (thread-safe, also before the application object exists) and kept for the life
// of the process.
std::optional<QDateTime> pinned();

// The pinned instant when there is one, else the system's current instant.
QDateTime now();

} // namespace VestaloomClock
