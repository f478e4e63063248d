// DashboardPark: the park as the home dashboard and its inspector read it, worked out once per
// store change and shared by both.
#pragma once

#include "analytics/ReplacementForecast.h"
#include "calendar/Calendar.h"
#include "model/WarrantyStatus.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <vector>

struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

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

    static DashboardParkReading read(
        const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);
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
    DashboardParkReading m_reading;
    bool m_stale = true;
};
