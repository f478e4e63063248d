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
    DashboardParkReading reading;
    reading.now = now;
    reading.snapshot = WarrantyDashboardService::snapshotFromFacts(facts.all(), now, calendar);
    QList<const ItemFacts*> ordered;
    ordered.reserve(qsizetype(facts.all().size()));
    for (const ItemFacts& f : facts.all())
        ordered.append(&f);
    WarrantyItemOrdering::sort(ordered, WarrantyItemOrdering::ItemOrder::expiration, facts);
    ItemStatusRule rule(now, calendar);
    reading.byExpiration.reserve(size_t(ordered.size()));
    for (const ItemFacts* f : ordered)
        reading.byExpiration.push_back({ f, rule.daysRemaining(*f) });
    reading.replacements
        = LifecycleAdvice::upcomingReplacementsFromFacts(facts.all(), replacementMonths, now, calendar);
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
