#include "dashboards/DashboardPark.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyDashboardService.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

DashboardParkReading DashboardParkReading::readFigures(const ItemFactsIndex& facts, const QDateTime& now)
{
    const Calendar& calendar = facts.calendar();
    const std::vector<ItemFacts>& all = facts.all();
    DashboardParkReading reading;
    reading.now = now;
    reading.snapshot = WarrantyDashboardService::snapshotFromFacts(all, now, calendar);
    ItemStatusRule rule(now, calendar);
    const LifecycleAdvice::ReplacementWindow window(replacementMonths, now, calendar);
    reading.byExpiration.reserve(all.size());
    for (const ItemFacts& f : all) {
        reading.byExpiration.push_back({ &f, rule.daysRemaining(f), window.includes(f) });
        reading.replacementsDue += reading.byExpiration.back().replacementDue ? 1 : 0;
    }
    return reading;
}

void DashboardParkReading::putInOrder(const std::vector<quint32>& places)
{
    std::vector<Entry> sorted;
    sorted.reserve(places.size());
    for (quint32 place : places)
        sorted.push_back(byExpiration[place]);
    byExpiration = std::move(sorted);
    ordered = true;
}

DashboardParkReading DashboardParkReading::read(const ItemFactsIndex& facts, const QDateTime& now)
{
    // What each entry needs is worked out in the facts' order (one pass through memory), then
    // read by position once the entries are sorted.
    DashboardParkReading reading = readFigures(facts, now);
    const std::vector<ItemFacts>& all = facts.all();
    QList<const ItemFacts*> ordered;
    ordered.reserve(qsizetype(all.size()));
    for (const ItemFacts& f : all)
        ordered.append(&f);
    WarrantyItemOrdering::sort(ordered, WarrantyItemOrdering::ItemOrder::expiration, facts);
    std::vector<quint32> places;
    places.reserve(all.size());
    for (const ItemFacts* f : ordered)
        places.push_back(quint32(f - all.data()));
    reading.putInOrder(places);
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
    // Records that no item reads (a contract without items) still count for what is worked out
    // from the store beside the facts (the timeline's contracts).
    connect(m_live, &LiveItemIndex::recordsChanged, this, [this] { ++m_generation; });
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
    ++m_generation;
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
        ++m_generation;
        m_readAgain = true;
    }
    return facts;
}

void DashboardPark::bringUpToDate()
{
    const ItemFactsIndex& facts = this->facts();
    if (!m_stale)
        return;
    // Facts refreshed in place (none added or removed) at the same instant: only theirs move.
    if (m_readAgain || facts.layout() != m_readLayout || m_reading.now != facts.now()) {
        if (facts.all().size() < size_t(s_orderedApartFrom)) {
            m_orderingPending = false;
            m_reading = DashboardParkReading::read(facts, facts.now());
        } else {
            m_reading = DashboardParkReading::readFigures(facts, facts.now());
            startOrdering(facts);
        }
    } else if (m_reading.ordered) {
        m_reading.update(facts, m_touched);
    } else {
        // Still ordering: the figures again in the facts' order; the touched items move once the
        // order is in.
        m_reading = DashboardParkReading::readFigures(facts, facts.now());
        m_touchedWhileOrdering.unite(m_touched);
    }
    m_readLayout = facts.layout();
    m_touched.clear();
    m_readAgain = false;
    m_stale = false;
}

void DashboardPark::startOrdering(const ItemFactsIndex& facts)
{
    using WarrantyItemOrdering::ItemOrder;
    // A copy of what the order reads, taken here: the facts change on this thread only.
    facts.takeTitleRanksAhead();
    std::vector<WarrantyItemOrdering::OrderRecord> records;
    records.reserve(facts.all().size());
    for (const ItemFacts& f : facts.all())
        records.push_back(WarrantyItemOrdering::orderRecord(f, ItemOrder::expiration));
    const quint64 run = ++m_orderingRun;
    m_orderingPending = true;
    m_touchedWhileOrdering.clear();
    m_ordering = QtConcurrent::run([records = std::move(records)] {
        const StandardTextOrder titles;
        return WarrantyItemOrdering::sortedPlaces(records, ItemOrder::expiration, titles);
    });
    // Taken from the event loop, never within the reading that started it (a worker done at once
    // calls back at once).
    m_ordering.then(this, [this, run](const std::vector<quint32>&) {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run != m_orderingRun)
                    return;
                takeOrder(false);
                if (m_reading.ordered)
                    emit ordered();
            },
            Qt::QueuedConnection);
    });
}

void DashboardPark::takeOrder(bool wait)
{
    if (!m_live || !m_orderingPending || (!wait && !m_ordering.isFinished()))
        return;
    m_orderingPending = false;
    // Facts added or removed since the copy: the order is for other places, and a new one is made
    // at the next reading.
    const ItemFactsIndex& facts = m_live->index();
    if (facts.layout() != m_readLayout || (m_stale && m_readAgain))
        return;
    m_reading.putInOrder(m_ordering.result());
    QSet<QUuid> touched = std::exchange(m_touchedWhileOrdering, {});
    touched.unite(m_touched);
    if (!touched.isEmpty())
        m_reading.update(facts, touched);
}

const DashboardParkReading& DashboardPark::figures()
{
    // The order comes in from the event loop only, with ordered().
    bringUpToDate();
    return m_reading;
}

const DashboardParkReading& DashboardPark::reading()
{
    bringUpToDate();
    takeOrder(true);
    // An order dropped (facts added or removed while the worker ordered) is made here.
    if (!m_reading.ordered) {
        m_reading = DashboardParkReading::read(facts(), facts().now());
        ++m_orderingRun;
    }
    return m_reading;
}

void DashboardPark::setOrderedApartFrom(qsizetype items)
{
    s_orderedApartFrom = items;
}
