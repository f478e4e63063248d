// Test fixture of the transfer suites: a small fixed store and whole-store exports.
#pragma once

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "support/ResultPrinting.h"
#include "support/StoreFixture.h"

#include <QByteArray>
#include <QList>
#include <algorithm>

class TransferFixture : public StoreFixture
{
protected:
    static QUuid uuid(int n)
    {
        return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
    }
    static QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    }

    struct SmallStore {
        Manufacturer* bsh;
        Brand* bosch;
        Vendor* boulanger;
        Buyer* lea;
        EquipmentCategory* cuisine;
        ItemTag* maison;
        ItemTag* garantie;
        WarrantyItem* washer; // linked to every kind of row, with a warranty and an extension
        WarrantyItem* radio; // free texts only, nothing linked
    };

    // Two items and one row of each reference kind, saved in `into`.
    static SmallStore makeSmallStore(ModelContext& into);

    // Every row of the context, each kind ordered by identifier so exports compare byte for byte.
    template <class T> static QList<T*> all(ModelContext& context)
    {
        QList<T*> rows = context.fetch<T>();
        std::sort(
            rows.begin(), rows.end(), [](const T* a, const T* b) { return a->id().toString() < b->id().toString(); });
        return rows;
    }
    static QByteArray exportAll(ModelContext& context);
};
