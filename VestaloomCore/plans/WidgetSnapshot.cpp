// The summary of the record book that the widget shows.
#include "plans/WidgetSnapshot.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/CoreStrings.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "model/WarrantyItem.h"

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
