// The summary of the record book that the widget shows.
#include "plans/WidgetSnapshot.h"

#include "analytics/ItemFacts.h"
#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/CoreStrings.h"
#include "base/StandardTextOrder.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "model/WarrantyItem.h"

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

WidgetSnapshot WidgetSnapshot::make(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& at, const Calendar& calendar, int limit)
{
    QList<WarrantyItem*> active;
    for (WarrantyItem* item : items)
        if (item->isActive())
            active.append(item);

    const QDateTime horizon = calendar.addingDays(30, at).value_or(at);
    // Expired items stay deadlines, however old: the widget lists them as overdue.
    QList<WarrantyItem*> deadlines;
    for (WarrantyItem* item : active)
        if (item->effectiveExpirationDate(calendar) <= horizon)
            deadlines.append(item);
    WarrantyItemOrdering::sort(deadlines, WarrantyItemOrdering::ItemOrder::expiration, calendar);

    WidgetSnapshot snapshot;
    snapshot.generatedAt = at;
    snapshot.activeCount = int(active.size());
    for (qsizetype i = 0; i < deadlines.size(); ++i) {
        const WarrantyItem* item = deadlines[i];
        const QDateTime expiry = item->effectiveExpirationDate(calendar);
        if (expiry >= at)
            ++snapshot.expiringWithin30Days;
        if (i < limit) {
            const QString brand = item->brandName();
            snapshot.upcoming.append(Entry {
                item->id(), item->title(), brand.isEmpty() ? item->categoryName() : brand, expiry, expiry < at });
        }
    }
    // All the items: the forecast keeps the active ones itself.
    snapshot.replacementsWithin12Months = int(LifecycleAdvice::upcomingReplacements(items, 12, at, calendar).size());
    snapshot.localeIdentifier = QLocale().name();
    return snapshot;
}

WidgetSnapshot WidgetSnapshot::make(const ItemFactsIndex& index, const QDateTime& at, int limit)
{
    const Calendar& calendar = index.calendar();
    const QDateTime horizon = calendar.addingDays(30, at).value_or(at);
    const LifecycleAdvice::ReplacementWindow replacements(12, at, calendar);
    WidgetSnapshot snapshot;
    snapshot.generatedAt = at;
    std::vector<const ItemFacts*> deadlines;
    for (const ItemFacts& f : index.all()) {
        if (!f.active)
            continue;
        ++snapshot.activeCount;
        if (replacements.includes(f))
            ++snapshot.replacementsWithin12Months;
        if (f.expiry <= horizon) {
            deadlines.push_back(&f);
            if (f.expiry >= at)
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
