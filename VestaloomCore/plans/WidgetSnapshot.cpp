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
    return finish(gather(index, at, limit));
}

WidgetSnapshot::Gathered WidgetSnapshot::gather(const ItemFactsIndex& index, const QDateTime& at, int limit)
{
    const Calendar& calendar = index.calendar();
    const Instant now(at);
    const Instant horizon(calendar.addingDays(30, at).value_or(at));
    const LifecycleAdvice::ReplacementWindow replacements(12, at, calendar);
    Gathered gathered;
    gathered.limit = std::max(limit, 0);
    WidgetSnapshot& counts = gathered.counts;
    counts.generatedAt = at;
    counts.localeIdentifier = QLocale().name();
    // Expired items stay deadlines, however old: the widget lists them as overdue.
    std::vector<const ItemFacts*> deadlines;
    for (const ItemFacts& f : index.all()) {
        if (!f.active)
            continue;
        ++counts.activeCount;
        if (replacements.includes(f))
            ++counts.replacementsWithin12Months;
        if (horizon.compareExpiry(f) <= 0) {
            deadlines.push_back(&f);
            if (now.compareExpiry(f) >= 0)
                ++counts.expiringWithin30Days;
        }
    }
    if (deadlines.empty() || gathered.limit == 0)
        return gathered;
    // Only items whose expiry comes no later than the limit-th soonest can be listed: the others
    // are neither copied nor compared.
    std::vector<double> keys;
    keys.reserve(deadlines.size());
    for (const ItemFacts* f : deadlines)
        keys.push_back(WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration));
    const size_t last = std::min(size_t(gathered.limit), keys.size()) - 1;
    std::nth_element(keys.begin(), keys.begin() + qsizetype(last), keys.end(),
        [](double a, double b) { return WarrantyItemOrdering::compareKeys(a, b) < 0; });
    const double latest = keys[last];
    std::erase_if(deadlines, [latest](const ItemFacts* f) {
        return WarrantyItemOrdering::compareKeys(
                   WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration), latest)
            > 0;
    });
    // Titles that all have their rank compare as numbers: the first few are picked here, and only
    // they are copied (a park where many items expire at one instant would copy them all).
    if (std::all_of(deadlines.begin(), deadlines.end(), [](const ItemFacts* f) { return f->titleRank >= 0; })) {
        const StandardTextOrder titles;
        const auto shown = deadlines.begin() + qsizetype(last) + 1;
        std::partial_sort(deadlines.begin(), shown, deadlines.end(), [&titles](const ItemFacts* a, const ItemFacts* b) {
            return WarrantyItemOrdering::precedes(*a, *b, WarrantyItemOrdering::ItemOrder::expiration, titles);
        });
        deadlines.erase(shown, deadlines.end());
    }
    gathered.deadlines.reserve(deadlines.size());
    for (const ItemFacts* f : deadlines)
        gathered.deadlines.push_back(
            { WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration), f->titleRank,
                Entry { f->id, f->title, f->brandName.isEmpty() ? f->categoryName : f->brandName, f->expiry,
                    f->expiry < at } });
    return gathered;
}

WidgetSnapshot WidgetSnapshot::finish(Gathered gathered)
{
    WidgetSnapshot snapshot = std::move(gathered.counts);
    std::vector<Gathered::Deadline>& deadlines = gathered.deadlines;
    // The order is total, so the first few of a partial sort are the whole sort's first ones.
    const auto shown = deadlines.begin() + std::min<qsizetype>(gathered.limit, qsizetype(deadlines.size()));
    const StandardTextOrder titles;
    std::partial_sort(
        deadlines.begin(), shown, deadlines.end(), [&titles](const Gathered::Deadline& a, const Gathered::Deadline& b) {
            return WarrantyItemOrdering::precedes(
                WarrantyItemOrdering::OrderRecord { a.key, a.titleRank, a.entry.title, a.entry.id },
                WarrantyItemOrdering::OrderRecord { b.key, b.titleRank, b.entry.title, b.entry.id },
                WarrantyItemOrdering::ItemOrder::expiration, titles);
        });
    for (auto it = deadlines.begin(); it != shown; ++it)
        snapshot.upcoming.append(std::move(it->entry));
    return snapshot;
}
