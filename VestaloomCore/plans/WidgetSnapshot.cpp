// The summary of the record book that the widget shows.
#include "plans/WidgetSnapshot.h"

#include "analytics/ItemFacts.h"
#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/CoreStrings.h"
#include "base/StandardTextOrder.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"

#include <algorithm>

QLocale WidgetSnapshot::locale() const
{
    return localeIdentifier ? QLocale(*localeIdentifier) : QLocale();
}

WidgetSnapshot WidgetSnapshot::example()
{
    return example(VestaloomClock::now());
}

WidgetSnapshot WidgetSnapshot::example(const QDateTime& now)
{
    WidgetSnapshot snapshot;
    snapshot.generatedAt = now;
    snapshot.activeCount = 12;
    snapshot.expiringWithin30Days = 2;
    snapshot.replacementsWithin12Months = 1;
    snapshot.localeIdentifier = QLocale().name();
    // Offsets in seconds, not calendar days.
    snapshot.upcoming = {
        Entry { QUuid::createUuid(), L("Lave-linge"), QStringLiteral("Bosch"), now.addSecs(518400), false },
        Entry { QUuid::createUuid(), L("Téléviseur"), QStringLiteral("LG"), now.addSecs(1814400), false },
    };
    return snapshot;
}

namespace
{

// Where an expiry stands against an instant: valid instants compare as their milliseconds, the
// rest as the dates do.
struct Instant {
    QDateTime at;
    qint64 msecs = ItemFacts::kNoInstant;

    explicit Instant(const QDateTime& at)
        : at(at)
        , msecs(at.isValid() ? at.toMSecsSinceEpoch() : ItemFacts::kNoInstant)
    {
    }
    int compareExpiry(const ItemFacts& f) const
    {
        if (f.expiryInstant != ItemFacts::kNoInstant && msecs != ItemFacts::kNoInstant)
            return f.expiryInstant < msecs ? -1 : (f.expiryInstant > msecs ? 1 : 0);
        return f.expiry < at ? -1 : (at < f.expiry ? 1 : 0);
    }
};

} // namespace

WidgetSnapshot WidgetSnapshot::make(const ItemFactsIndex& index, const QDateTime& at, int limit)
{
    const Calendar& calendar = index.calendar();
    const Instant now(at);
    const Instant horizon(calendar.addingDays(30, at).value_or(at));
    const LifecycleAdvice::ReplacementWindow replacements(12, at, calendar);
    WidgetSnapshot snapshot;
    snapshot.generatedAt = at;
    // Expired items stay deadlines, however old: the widget lists them as overdue.
    std::vector<const ItemFacts*> deadlines;
    for (const ItemFacts& f : index.all()) {
        if (!f.active)
            continue;
        ++snapshot.activeCount;
        if (replacements.includes(f))
            ++snapshot.replacementsWithin12Months;
        if (horizon.compareExpiry(f) <= 0) {
            deadlines.push_back(&f);
            if (now.compareExpiry(f) >= 0)
                ++snapshot.expiringWithin30Days;
        }
    }
    // Only the first few are listed: the order is total, so they are the whole sort's first ones.
    const auto shown = deadlines.begin() + std::min<qsizetype>(std::max(limit, 0), qsizetype(deadlines.size()));
    const StandardTextOrder titles;
    std::partial_sort(deadlines.begin(), shown, deadlines.end(), [&titles](const ItemFacts* a, const ItemFacts* b) {
        return WarrantyItemOrdering::precedes(*a, *b, WarrantyItemOrdering::ItemOrder::expiration, titles);
    });
    for (auto it = deadlines.begin(); it != shown; ++it) {
        const ItemFacts& f = **it;
        snapshot.upcoming.append(
            Entry { f.id, f.title, f.brandName.isEmpty() ? f.categoryName : f.brandName, f.expiry, f.expiry < at });
    }
    snapshot.localeIdentifier = QLocale().name();
    return snapshot;
}
