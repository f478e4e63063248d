#include "dashboards/DashboardPark.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/StandardTextOrder.h"
#include "analytics/WarrantyEvaluator.h"
#include "analytics/WarrantyItemOrdering.h"
#include "dashboards/StoreWatch.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

#include <algorithm>
#include <limits>

using VestaloomSchemaV5::WarrantyItem;

DashboardParkReading DashboardParkReading::read(
    const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    DashboardParkReading reading;
    reading.now = now;
    reading.items = items;
    WarrantyEvaluator evaluator(now, calendar);
    // One pass gives each item its expiry, status and days; the sort then reads the kept keys.
    std::vector<std::pair<WarrantyItemOrdering::SortKey, Entry>> keyed;
    keyed.reserve(size_t(items.size()));
    for (WarrantyItem* item : items) {
        const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
        const double key
            = expiry.isValid() ? double(expiry.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
        keyed.push_back({ { key, item->title(), item->id() },
            { item, evaluator.status(*item, expiry), evaluator.daysRemaining(expiry), item->isActive() } });
    }
    const StandardTextOrder titles;
    std::sort(keyed.begin(), keyed.end(),
        [&](const auto& a, const auto& b) { return WarrantyItemOrdering::precedes(a.first, b.first, false, &titles); });
    reading.byExpiration.reserve(keyed.size());
    for (const auto& [key, entry] : keyed)
        reading.byExpiration.push_back(entry);
    reading.replacements = LifecycleAdvice::upcomingReplacements(items, replacementMonths, now, calendar);
    return reading;
}

DashboardPark::DashboardPark(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    StoreWatch::onChange(services.context, StoreWatch::Scope::items, this, [this] { storeChanged(); });
}

DashboardPark& DashboardPark::of(AppServices& services, QObject* owner)
{
    QObject* parent = services.context ? static_cast<QObject*>(services.context) : owner;
    if (auto* park = parent->findChild<DashboardPark*>(QString(), Qt::FindDirectChildrenOnly))
        return *park;
    return *new DashboardPark(services, parent);
}

const DashboardParkReading& DashboardPark::reading()
{
    const QDateTime now = m_services.now();
    const Calendar& calendar = m_services.calendar;
    if (m_stale || calendar.startOfDay(now) != calendar.startOfDay(m_reading.now)) {
        m_reading = DashboardParkReading::read(
            m_services.context ? m_services.context->fetch<WarrantyItem>() : QList<WarrantyItem*> {}, now, calendar);
        m_stale = false;
    }
    return m_reading;
}

void DashboardPark::storeChanged()
{
    m_stale = true;
    emit changed();
}
