// DashboardPark: the park as the dashboards read it, from the core's kept item facts, worked out
// once per store change and shared by every dashboard of the main context.
#pragma once

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyDashboardSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <memory>
#include <vector>

struct AppServices;
struct ChangeNotice;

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
};

// One per main context, made on first use. Each change notice refreshes the facts of the items it
// names (every item when a record they derive values from changed); the reading is worked out
// again when first asked for after a notice that concerns the items, or once the day has changed.
// Screens recompute on changed(), never on paint.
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
    void apply(const ChangeNotice& notice);

    AppServices& m_services;
    ItemFactsIndex m_facts;
    DashboardParkReading m_reading;
    bool m_stale = true;
};
