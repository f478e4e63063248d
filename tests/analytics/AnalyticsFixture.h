// Fixture of the analytics suites: the in-memory store with reference rows and item shortcuts.
#pragma once

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "support/StoreFixture.h"

#include <QStringList>
#include <QUuid>

// Paris (daylight saving at 02:00), Santiago (at midnight, so some days start at 01:00),
// Lord Howe (half-hour changes) and UTC.
inline const char* const kProbeZones[] = { "Europe/Paris", "America/Santiago", "Australia/Lord_Howe", "UTC" };

// Dates are Paris wall times; `now` is Sunday 15 June 2025 at noon.
class AnalyticsFixture : public StoreFixture
{
protected:
    // Instants around month ends, midnights and the daylight-saving changes of 2024 and 2025.
    static QList<QDateTime> probeInstants(const QTimeZone& zone)
    {
        QList<QDateTime> out;
        const QDate days[] = { { 2024, 1, 31 }, { 2024, 2, 29 }, { 2024, 3, 31 }, { 2024, 4, 7 }, { 2024, 9, 8 },
            { 2024, 10, 6 }, { 2024, 10, 27 }, { 2025, 3, 30 }, { 2025, 4, 6 }, { 2025, 9, 7 }, { 2025, 10, 26 },
            { 2025, 12, 31 } };
        const QTime times[] = { { 0, 0 }, { 0, 30 }, { 1, 59 }, { 2, 30 }, { 12, 0 }, { 23, 59, 59 } };
        for (const QDate& day : days)
            for (const QTime& time : times)
                out.append(QDateTime(day, time, zone));
        return out;
    }

    // An item whose coverage ends at `expiry` (a device warranty), bought long before.
    WarrantyItem* itemExpiringAt(const QString& title, const QDateTime& expiry)
    {
        WarrantyItem* item = makeItem(title, paris(2015, 1, 1), 0);
        addWarranty(item, WarrantyKind::manufacturer, paris(2015, 1, 1), expiry);
        return item;
    }

    // An item in a category whose rows expect `lifespanMonths` months of use.
    WarrantyItem* itemWithLifespan(
        const QString& title, const QDateTime& purchase, std::optional<qint64> lifespanMonths)
    {
        WarrantyItem* item = makeItem(title, purchase, 0);
        auto* category = context()->create<EquipmentCategory>();
        category->setName(title);
        category->setExpectedLifespanMonths(lifespanMonths);
        item->setCategoryEntity(category);
        return item;
    }

    Manufacturer* makeManufacturer(const QString& name)
    {
        auto* maker = context()->create<Manufacturer>();
        maker->setName(name);
        return maker;
    }

    Vendor* makeVendor(const QString& companyName)
    {
        auto* vendor = context()->create<Vendor>();
        vendor->setCompanyName(companyName);
        return vendor;
    }

    // Items with a fixed identifier, for the orders that end on identifiers.
    WarrantyItem* itemWithId(const QString& title, const char* uuid, const QDateTime& purchase, qint64 months = 24)
    {
        WarrantyItem* item = makeItem(title, purchase, months);
        item->setId(QUuid::fromString(QLatin1String(uuid)));
        return item;
    }

    static QList<QUuid> ids(const QList<WarrantyItem*>& items)
    {
        QList<QUuid> out;
        for (const WarrantyItem* item : items)
            out.append(item->id());
        return out;
    }

    static QStringList titles(const QList<WarrantyItem*>& items)
    {
        QStringList out;
        for (const WarrantyItem* item : items)
            out.append(item->title());
        return out;
    }
};
