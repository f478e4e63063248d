// DashboardPark: the park as the dashboards read it, from the core's kept item facts, worked out
// once per store change and shared by every dashboard of the main context.
#pragma once

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyDashboardSnapshot.h"

#include <QDateTime>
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
    // inspector's order, so that each selection only filters it.
    std::vector<Entry> byExpiration;
    qsizetype replacementsDue = 0;
    WarrantyDashboardSnapshot snapshot;

    // The facts' statuses are taken as they are: the index is expected at `now`'s day.
    static DashboardParkReading read(const ItemFactsIndex& facts, const QDateTime& now);
    // The same reading after only `touched` items were refreshed in place, at the same instant:
    // their entries are taken out and put back at their places, nothing else is sorted again.
    void update(const ItemFactsIndex& facts, const QSet<QUuid>& touched);
};

// One per main context, made on first use, over the context's item facts that the item lists
// share (LiveItemIndex). The reading is worked out again when first asked for after a change of the
// items, or once the day has changed. Screens recompute on changed(), never on paint.
class DashboardPark : public QObject
{
    Q_OBJECT
public:
    // Without a context, a park of no items owned by `owner`.
    static DashboardPark& of(AppServices& services, QObject* owner);

    const DashboardParkReading& reading();
    // The kept facts at the services' day.
    const ItemFactsIndex& facts();

signals:
    void changed();

private:
    DashboardPark(AppServices& services, QObject* parent);
    void itemsChanged(const QSet<QUuid>& touched, bool all);

    AppServices& m_services;
    LiveItemIndex* m_live = nullptr; // null without a context
    std::optional<ItemFactsIndex> m_noItems; // what is read without a context
    DashboardParkReading m_reading;
    bool m_stale = true;
    // Since the reading: the items refreshed in place, or whether it must be read again whole.
    QSet<QUuid> m_touched;
    bool m_readAgain = true;
    quint64 m_readLayout = 0; // the facts' layout at the reading
    bool m_settingDay = false; // a new day is read at the next reading, without changed()
};
