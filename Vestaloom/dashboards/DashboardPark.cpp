#include "dashboards/DashboardPark.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyEvaluator.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "dashboards/StoreWatch.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

#include <QSet>
#include <algorithm>
#include <limits>

using VestaloomSchemaV5::WarrantyItem;

void DashboardTitleOrder::include(const QList<WarrantyItem*>& items)
{
    QSet<QString> missing;
    for (const WarrantyItem* item : items) {
        const QString title = item->title();
        if (!m_rank.contains(title))
            missing.insert(title);
    }
    if (missing.isEmpty())
        return;
    const StandardTextOrder order;
    const auto less = [&](const QString& a, const QString& b) { return order.lessThan(a, b); };
    if (missing.size() > m_sorted.size() / 8) {
        for (const QString& title : missing)
            m_sorted.append(title);
        std::sort(m_sorted.begin(), m_sorted.end(), less);
    } else {
        for (const QString& title : missing)
            m_sorted.insert(std::upper_bound(m_sorted.begin(), m_sorted.end(), title, less), title);
    }
    m_rank.clear();
    m_rank.reserve(m_sorted.size());
    int rank = -1;
    for (qsizetype i = 0; i < m_sorted.size(); ++i) {
        if (i == 0 || order.compare(m_sorted[i - 1], m_sorted[i]) != 0)
            ++rank;
        m_rank.insert(m_sorted[i], rank);
    }
}

DashboardParkReading DashboardParkReading::read(
    const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar, DashboardTitleOrder* titles)
{
    DashboardTitleOrder ownTitles;
    if (!titles)
        titles = &ownTitles;
    titles->include(items);

    DashboardParkReading reading;
    reading.now = now;
    reading.items = items;
    WarrantyDashboardSnapshot& sums = reading.snapshot;
    sums.totalItems = items.size();
    WarrantyEvaluator evaluator(now, calendar);
    // One pass gives each item its expiry, status, days and value; the sort then reads kept keys:
    // the expiry, the title's rank (the titles' order), then the identifier.
    struct Keyed {
        double expiry;
        int title;
        Entry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (WarrantyItem* item : items) {
        const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
        const qint64 days = evaluator.daysRemaining(expiry);
        const WarrantyStatus status = evaluator.status(*item, expiry);
        const double cost = item->totalCost();
        sums.portfolioValue += cost;
        if (days < 0) {
            ++sums.expiredItems;
        } else {
            ++sums.activeItems;
            sums.coveredValue += cost;
            sums.expiringWithin7Days += days <= 7 ? 1 : 0;
            sums.expiringWithin30Days += days <= 30 ? 1 : 0;
            sums.expiringWithin90Days += days <= 90 ? 1 : 0;
        }
        sums.renewalsRequired += status == WarrantyStatus::renewalRequired ? 1 : 0;
        keyed.push_back(
            { expiry.isValid() ? double(expiry.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity(),
                titles->rank(item->title()), { item, status, days, item->isActive() } });
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.expiry != b.expiry)
            return a.expiry < b.expiry;
        if (a.title != b.title)
            return a.title < b.title;
        return WarrantyItemOrdering::compareIdentifiers(a.entry.item->id(), b.entry.item->id()) < 0;
    });
    reading.byExpiration.reserve(keyed.size());
    for (const Keyed& k : keyed)
        reading.byExpiration.push_back(k.entry);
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
            m_services.context ? m_services.context->fetch<WarrantyItem>() : QList<WarrantyItem*> {}, now, calendar,
            &m_titles);
        m_stale = false;
    }
    return m_reading;
}

void DashboardPark::storeChanged()
{
    m_stale = true;
    emit changed();
}
