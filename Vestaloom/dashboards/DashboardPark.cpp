#include "dashboards/DashboardPark.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyDashboardService.h"
#include "analytics/WarrantyItemOrdering.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

DashboardParkReading DashboardParkReading::read(const ItemFactsIndex& facts, const QDateTime& now)
{
    const Calendar& calendar = facts.calendar();
    const std::vector<ItemFacts>& all = facts.all();
    DashboardParkReading reading;
    reading.now = now;
    reading.snapshot = WarrantyDashboardService::snapshotFromFacts(all, now, calendar);
    // What each entry needs is worked out in the facts' order (one pass through memory), then
    // read by position once the entries are sorted.
    ItemStatusRule rule(now, calendar);
    const LifecycleAdvice::ReplacementWindow window(replacementMonths, now, calendar);
    std::vector<Entry> entries;
    entries.reserve(all.size());
    for (const ItemFacts& f : all) {
        entries.push_back({ &f, rule.daysRemaining(f), window.includes(f) });
        reading.replacementsDue += entries.back().replacementDue ? 1 : 0;
    }
    QList<const ItemFacts*> ordered;
    ordered.reserve(qsizetype(all.size()));
    for (const ItemFacts& f : all)
        ordered.append(&f);
    WarrantyItemOrdering::sort(ordered, WarrantyItemOrdering::ItemOrder::expiration, facts);
    reading.byExpiration.reserve(all.size());
    for (const ItemFacts* f : ordered)
        reading.byExpiration.push_back(entries[size_t(f - all.data())]);
    return reading;
}

DashboardPark::DashboardPark(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_facts(services.context, services.calendar)
{
    m_facts.setNow(services.now());
    if (!services.context)
        return;
    m_facts.rebuild();
    connect(services.context, &ModelContext::didSave, this, &DashboardPark::apply);
    connect(services.context, &ModelContext::objectsDidChange, this, &DashboardPark::apply);
}

DashboardPark& DashboardPark::of(AppServices& services, QObject* owner)
{
    QObject* parent = services.context ? static_cast<QObject*>(services.context) : owner;
    if (auto* park = parent->findChild<DashboardPark*>(QString(), Qt::FindDirectChildrenOnly))
        return *park;
    return *new DashboardPark(services, parent);
}

void DashboardPark::apply(const ChangeNotice& notice)
{
    if (!m_facts.apply(notice).itemsChanged())
        return;
    m_stale = true;
    emit changed();
}

const ItemFactsIndex& DashboardPark::facts()
{
    const QDateTime now = m_services.now();
    const Calendar& calendar = m_facts.calendar();
    // Statuses and day counts change with the day only.
    if (calendar.startOfDay(now) != calendar.startOfDay(m_facts.now())) {
        m_facts.setNow(now);
        m_stale = true;
    }
    return m_facts;
}

const DashboardParkReading& DashboardPark::reading()
{
    const ItemFactsIndex& facts = this->facts();
    if (m_stale) {
        m_reading = DashboardParkReading::read(facts, facts.now());
        m_stale = false;
    }
    return m_reading;
}
