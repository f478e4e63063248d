// ReferenceDataRepository: the six kinds of reference rows, each sorted by its name, as one snapshot.
#pragma once

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"

#include <QList>

class ModelContext;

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

    ModelContext& context;
};
