// The rule of the store's review request: after 15 days of use, again 60 days later, twice at most.
#pragma once

#include <QDateTime>
#include <optional>

namespace ReviewPolicy
{

inline constexpr qint64 firstRequestDay = 15;
inline constexpr qint64 daysBetweenRequests = 60;
inline constexpr qint64 maximumRequests = 2;

// Whether a request may be raised now. After one request, only when the day of the last one
// is known and far enough behind.
bool isDue(qint64 daysSinceFirstLaunch, std::optional<qint64> daysSinceLastRequest, qint64 requestsMade);

// Whole days of 86,400 seconds from one instant to the other, truncated; 0 when `to` is earlier.
qint64 daysElapsed(const QDateTime& from, const QDateTime& to);

} // namespace ReviewPolicy
