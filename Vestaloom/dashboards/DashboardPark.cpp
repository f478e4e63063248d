#include "dashboards/DashboardPark.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyDashboardService.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "models/LiveItemIndex.h"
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

void DashboardParkReading::update(const ItemFactsIndex& facts, const QSet<QUuid>& touched)
{
    const Calendar& calendar = facts.calendar();
    const std::vector<ItemFacts>& all = facts.all();
    snapshot = WarrantyDashboardService::snapshotFromFacts(all, now, calendar);
    // Entries point to the facts, which stayed in place: the touched ones are known by position.
    std::vector<bool> isTouched(all.size(), false);
    ItemStatusRule rule(now, calendar);
    const LifecycleAdvice::ReplacementWindow window(replacementMonths, now, calendar);
    std::vector<Entry> moved;
    moved.reserve(size_t(touched.size()));
    for (const QUuid& id : touched)
        if (const ItemFacts* f = facts.find(id)) {
            isTouched[size_t(f - all.data())] = true;
            moved.push_back({ f, rule.daysRemaining(*f), window.includes(*f) });
        }
    const StandardTextOrder titles;
    const auto before = [&](const Entry& a, const Entry& b) {
        return WarrantyItemOrdering::precedes(*a.facts, *b.facts, WarrantyItemOrdering::ItemOrder::expiration, titles);
    };
    std::sort(moved.begin(), moved.end(), before);
    // In place and for any number of touched items (a brand's change touches all of its items):
    // the others close up, then each touched one, the last first, goes after those it does not
    // precede, and the entries after it move once.
    const auto kept = std::remove_if(byExpiration.begin(), byExpiration.end(), [&](const Entry& e) {
        const bool out = isTouched[size_t(e.facts - all.data())];
        if (out && e.replacementDue)
            --replacementsDue;
        return out;
    });
    const auto keptCount = kept - byExpiration.begin();
    byExpiration.resize(size_t(keptCount) + moved.size());
    auto keptEnd = byExpiration.begin() + keptCount;
    auto write = byExpiration.end();
    for (auto m = moved.crbegin(); m != moved.crend(); ++m) {
        const auto at = std::upper_bound(byExpiration.begin(), keptEnd, *m, before);
        write = std::move_backward(at, keptEnd, write);
        *--write = *m;
        keptEnd = at;
        replacementsDue += m->replacementDue ? 1 : 0;
    }
}

DashboardPark::DashboardPark(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    if (!services.context) {
        m_noItems.emplace(nullptr, services.calendar);
        m_noItems->setNow(services.now());
        return;
    }
    m_live = &LiveItemIndex::of(services.context, services.calendar);
    connect(m_live, &LiveItemIndex::itemsChanged, this, &DashboardPark::itemsChanged);
}

DashboardPark& DashboardPark::of(AppServices& services, QObject* owner)
{
    QObject* parent = services.context ? static_cast<QObject*>(services.context) : owner;
    if (auto* park = parent->findChild<DashboardPark*>(QString(), Qt::FindDirectChildrenOnly))
        return *park;
    return *new DashboardPark(services, parent);
}

void DashboardPark::itemsChanged(const QSet<QUuid>& touched, bool all)
{
    m_stale = true;
    if (all)
        m_readAgain = true;
    else if (!m_readAgain)
        m_touched.unite(touched);
    if (!m_settingDay)
        emit changed();
}

const ItemFactsIndex& DashboardPark::facts()
{
    if (!m_live)
        return *m_noItems;
    const QDateTime now = m_services.now();
    const ItemFactsIndex& facts = m_live->index();
    const Calendar& calendar = facts.calendar();
    // Statuses and day counts change with the day only.
    if (calendar.startOfDay(now) != calendar.startOfDay(facts.now())) {
        m_settingDay = true;
        m_live->setNow(now);
        m_settingDay = false;
        m_stale = true;
        m_readAgain = true;
    }
    return facts;
}

const DashboardParkReading& DashboardPark::reading()
{
    const ItemFactsIndex& facts = this->facts();
    if (m_stale) {
        // Facts refreshed in place (none added or removed) at the same instant: only theirs move.
        if (m_readAgain || facts.layout() != m_readLayout || m_reading.now != facts.now())
            m_reading = DashboardParkReading::read(facts, facts.now());
        else
            m_reading.update(facts, m_touched);
        m_readLayout = facts.layout();
        m_touched.clear();
        m_readAgain = false;
        m_stale = false;
    }
    return m_reading;
}
