// DashboardPark: the park as the dashboards read it, from the core's kept item facts, worked out
// once per store change and shared by every dashboard of the main context.
#pragma once

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyDashboardSnapshot.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

class LiveItemIndex;
struct AppServices;

// What the tiles, the ring and the inspector ask of the park at one moment. Points into the facts
// it was read from: valid until they change.
struct DashboardParkReading {
    struct Entry {
        const ItemFacts* facts = nullptr;
        qint64 daysRemaining = 0;
        bool replacementDue = false; // within replacementMonths
    };
    // The replacement window the dashboard offers.
    static constexpr int replacementMonths = 12;

    QDateTime now;
    // Every item, earliest effective expiry first, equal dates by title, then identifier: the
    // inspector's order, so that each selection only filters it. Until `ordered`, the same
    // entries in the facts' order: the counts hold, the order is being worked out.
    std::vector<Entry> byExpiration;
    bool ordered = false;
    qsizetype replacementsDue = 0;
    WarrantyDashboardSnapshot snapshot;

    // The facts' statuses are taken as they are: the index is expected at `now`'s day.
    static DashboardParkReading read(const ItemFactsIndex& facts, const QDateTime& now);
    // The same figures without the order (a pass over the facts), and the order put in afterwards
    // from the facts' places as WarrantyItemOrdering::sortedPlaces gives them.
    static DashboardParkReading readFigures(const ItemFactsIndex& facts, const QDateTime& now);
    void putInOrder(const std::vector<quint32>& places);
    // The same reading after only `touched` items were refreshed in place, at the same instant:
    // their entries are taken out and put back at their places, nothing else is sorted again.
    void update(const ItemFactsIndex& facts, const QSet<QUuid>& touched);
};

// One per main context, made on first use, over the context's item facts that the item lists
// share (LiveItemIndex). The reading is worked out again when first asked for after a change of the
// items, or once the day has changed. Screens recompute on changed(), never on paint.
// A whole reading's figures are worked out at once; its order (a sort of every title) on a worker
// from a copy of the keys and titles, and changed() follows when it is in place: a screen shows
// the figures at once, and its list when ordered. Changes meanwhile are put in afterwards.
class DashboardPark : public QObject
{
    Q_OBJECT
public:
    // Without a context, a park of no items owned by `owner`.
    static DashboardPark& of(AppServices& services, QObject* owner);

    // Ordered: waits for the worker when it is still ordering.
    const DashboardParkReading& reading();
    // Maybe not yet ordered (see DashboardParkReading::ordered): ordered() follows once it is.
    const DashboardParkReading& figures();
    // The kept facts at the services' day.
    const ItemFactsIndex& facts();

    // Changes with every change of the facts (a new day included) or of other records: what is
    // worked out from the store at one generation holds until the next.
    quint64 generation() const { return m_generation; }

    // Parks of at least this many items are ordered on a worker (tests lower it).
    static void setOrderedApartFrom(qsizetype items);

    // What a screen works out from the park and keeps beside it between visits, one `Value` per
    // name and park, made default the first time.
    template <class Value> Value& kept(const QString& name)
    {
        struct Holder : QObject {
            using QObject::QObject;
            Value value;
        };
        // Found by name: a class without its own meta-object is any QObject to findChild.
        if (QObject* found = findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return static_cast<Holder*>(found)->value;
        auto* made = new Holder(this);
        made->setObjectName(name);
        return made->value;
    }

signals:
    void changed();
    // The reading's order is in place, after figures() gave it unordered.
    void ordered();

private:
    DashboardPark(AppServices& services, QObject* parent);
    void itemsChanged(const QSet<QUuid>& touched, bool all);
    void bringUpToDate();
    void startOrdering(const ItemFactsIndex& facts);
    // Puts the worker's order in place when it is done (waiting for it with `wait`).
    void takeOrder(bool wait);

    AppServices& m_services;
    LiveItemIndex* m_live = nullptr; // null without a context
    std::optional<ItemFactsIndex> m_noItems; // what is read without a context
    DashboardParkReading m_reading;
    bool m_stale = true;
    quint64 m_generation = 0;
    // Since the reading: the items refreshed in place, or whether it must be read again whole.
    QSet<QUuid> m_touched;
    bool m_readAgain = true;
    quint64 m_readLayout = 0; // the facts' layout at the reading
    bool m_settingDay = false; // a new day is read at the next reading, without changed()
    // The worker's order of the facts at m_readLayout, the items refreshed since its copy, and
    // which ordering is awaited (an older one's result is dropped).
    QFuture<std::vector<quint32>> m_ordering;
    QSet<QUuid> m_touchedWhileOrdering;
    quint64 m_orderingRun = 0;
    bool m_orderingPending = false;
    static inline qsizetype s_orderedApartFrom = 5000;
};
