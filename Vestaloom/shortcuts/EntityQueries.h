// The entity queries: how identifiers, suggestions and searches by text become entities.
#pragma once

#include "shortcuts/ReferenceIntentStore.h"

// One query per entity kind, over that kind's list of the intent store (which gives the order and
// the fields a text is matched against).
template <class Entity,
    QList<Entity> (ReferenceIntentStore::*List)(const std::optional<QList<QUuid>>&, const std::optional<QString>&)>
class EntityQuery
{
public:
    explicit EntityQuery(ReferenceIntentStore& store)
        : m_store(&store)
    {
    }

    // The entities of these identifiers in the kind's order; identifiers of deleted records drop out.
    QList<Entity> entitiesFor(const QList<QUuid>& ids) const { return (m_store->*List)(ids, std::nullopt); }
    // Every record of the kind.
    QList<Entity> suggestedEntities() const { return (m_store->*List)(std::nullopt, std::nullopt); }
    QList<Entity> entitiesMatching(const QString& text) const { return (m_store->*List)(std::nullopt, text); }

private:
    ReferenceIntentStore* m_store;
};

using BrandEntityQuery = EntityQuery<BrandEntity, &ReferenceIntentStore::brandEntities>;
using ManufacturerEntityQuery = EntityQuery<ManufacturerEntity, &ReferenceIntentStore::manufacturerEntities>;
using VendorEntityQuery = EntityQuery<VendorEntity, &ReferenceIntentStore::vendorEntities>;
using DeviceEntityQuery = EntityQuery<DeviceEntity, &ReferenceIntentStore::deviceEntities>;
