// The years a stored date may fall in, and the French reason a date or a warranty falls outside them.
#pragma once

#include "calendar/Calendar.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The archive writes years 1 to 9999 only, so one date beyond them would make every later
// backup and export fail. Every place where a date enters (the editor, the command line, the
// imports) asks these functions, so that all refuse the same dates with the same words.
namespace DateRange
{

// Whether the instant is valid and its year lies within 1 to 9999 both in UTC (what the
// archive writes) and in the calendar's zone (what the screens show).
bool contains(const QDateTime& instant, const Calendar& calendar = Calendar::current());

// The end of a warranty of `months` months from `start`, as the item's expiry counts it;
// nothing when the calendar cannot reach it or it falls outside the years.
std::optional<QDateTime> warrantyEnd(
    const QDateTime& start, qint64 months, const Calendar& calendar = Calendar::current());

// Why an item with this purchase date and manufacturer warranty length cannot be kept, in
// French; nothing when both the date and the warranty's end lie within the years.
std::optional<QString> purchaseProblem(
    const QDateTime& purchaseDate, qint64 months, const Calendar& calendar = Calendar::current());

// The same for a warranty's own start and end dates.
std::optional<QString> periodProblem(
    const QDateTime& start, const QDateTime& end, const Calendar& calendar = Calendar::current());

} // namespace DateRange
