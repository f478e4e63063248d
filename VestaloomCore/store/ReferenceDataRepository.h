// ReferenceDataRepository: the six kinds of reference rows, each sorted by its name, as one snapshot;
// the records of any kind in that same order.
#pragma once

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "persistence/ModelContext.h"

#include <QList>
#include <QStringList>

// The context's live records (shared, not copies), each list in the localised standard order
// of its name field.
struct ReferenceDataSnapshot {
    QList<Brand*> brands; // by name
    QList<Manufacturer*> manufacturers; // by name
    QList<Vendor*> vendors; // by companyName
    QList<Buyer*> buyers; // by lastName
    QList<EquipmentCategory*> categories; // by name
    QList<ItemTag*> tags; // by name
};

class ReferenceDataRepository
{
public:
    virtual ~ReferenceDataRepository() = default;

    // The first fetch that fails ends the call with its error and no snapshot. Saves nothing.
    virtual ReferenceDataSnapshot fetchSnapshot() = 0;
};

// Over one model context; keeps no cache.
class SwiftDataReferenceDataRepository final : public ReferenceDataRepository
{
public:
    explicit SwiftDataReferenceDataRepository(ModelContext& context)
        : context(context)
    {
    }

    ReferenceDataSnapshot fetchSnapshot() override;

    // Every record of a kind in the localised standard order of one of its texts, fetch order among
    // equals: the one order of the reference lists and of every picker of records.
    template <class T> QList<T*> fetchSorted(QString (T::*name)() const)
    {
        const QList<T*> records = context.fetch<T>();
        QStringList names;
        names.reserve(records.size());
        for (const T* record : records)
            names.append((record->*name)());
        QList<T*> sorted;
        sorted.reserve(records.size());
        for (const qsizetype position : standardOrder(names))
            sorted.append(records.at(position));
        return sorted;
    }

    ModelContext& context;

private:
    // The positions of the names in that order.
    static QList<qsizetype> standardOrder(const QStringList& names);
};
