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

// Dates are Paris wall times; `now` is Sunday 15 June 2025 at noon.
class AnalyticsFixture : public StoreFixture
{
protected:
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
