// The rule of the store's review request.
#include "plans/ReviewPolicy.h"

namespace ReviewPolicy
{

bool isDue(qint64 daysSinceFirstLaunch, std::optional<qint64> daysSinceLastRequest, qint64 requestsMade)
{
    if (requestsMade >= maximumRequests || daysSinceFirstLaunch < firstRequestDay)
        return false;
    // A first request needs no earlier date.
    if (requestsMade <= 0)
        return true;
    // After one request, 59 days refuse and 60 allow; an unknown date refuses.
    return daysSinceLastRequest && *daysSinceLastRequest >= daysBetweenRequests;
}

qint64 daysElapsed(const QDateTime& from, const QDateTime& to)
{
    // Division drops the part day: 47 hours give 1.
    const qint64 days = from.msecsTo(to) / (86400LL * 1000);
    return days < 0 ? 0 : days;
}

} // namespace ReviewPolicy
