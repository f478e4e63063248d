// DashboardPark: the park as the home dashboard and its inspector read it, worked out once per
// store change and shared by both.
#pragma once

#include "analytics/ReplacementForecast.h"
#include "analytics/WarrantyDashboardSnapshot.h"
#include "calendar/Calendar.h"
#include "model/WarrantyStatus.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <vector>

struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The titles in the localised standard order, kept between readings: sorting a large park by
// expiry meets many equal dates, and comparing titles is the dearest part of it. Titles already
// ranked keep their place; new ones are put into it.
class DashboardTitleOrder
{
public:
    void include(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
    // Equal ranks for titles that the order holds equal; -1 for a title never included.
    int rank(const QString& title) const { return m_rank.value(title, -1); }

private:
    QStringList m_sorted; // every distinct title met, in order
    QHash<QString, int> m_rank;
};

// Every item with what the tiles, the ring and the inspector ask of it, at one moment. Pure.
struct DashboardParkReading {
    struct Entry {
        VestaloomSchemaV5::WarrantyItem* item = nullptr;
        WarrantyStatus status = WarrantyStatus::valid;
        qint64 daysRemaining = 0;
        bool active = true;
    };
    // The replacement window the dashboard offers; the forecasts are kept for it.
    static constexpr int replacementMonths = 12;

    QDateTime now;
    QList<VestaloomSchemaV5::WarrantyItem*> items; // as given
    // Every item, earliest effective expiry first, equal dates by title, then identifier: the
    // inspector's order, so that each selection only filters it.
    std::vector<Entry> byExpiration;
    QList<ReplacementForecast> replacements; // within replacementMonths
    // The tiles' counts and values, from the same pass (as WarrantyDashboardService sums them).
    WarrantyDashboardSnapshot snapshot;

    // `titles` may hold the order of earlier readings; it is brought up to date.
    static DashboardParkReading read(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now,
        const Calendar& calendar, DashboardTitleOrder* titles = nullptr);
};

// One per main context, made on first use. The reading is worked out again when first asked for
// after a store change notice that concerns the items, or once the day has changed; asking again
// costs nothing. Screens recompute on changed(), never on paint.
class DashboardPark : public QObject
{
    Q_OBJECT
public:
    // Without a context, a park of no items owned by `owner`.
    static DashboardPark& of(AppServices& services, QObject* owner);

    const DashboardParkReading& reading();
    // What a store change notice does: the next reading is worked out afresh, then changed().
    void storeChanged();

signals:
    void changed();

private:
    DashboardPark(AppServices& services, QObject* parent);

    AppServices& m_services;
    DashboardTitleOrder m_titles;
    DashboardParkReading m_reading;
    bool m_stale = true;
};
