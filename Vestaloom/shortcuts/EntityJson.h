// The entities as JSON, for scripts that read what an intent returned.
#pragma once

#include "shortcuts/BrandEntity.h"
#include "shortcuts/DeviceEntity.h"
#include "shortcuts/ManufacturerEntity.h"
#include "shortcuts/VendorEntity.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// Keys are the entities' property names; identifiers in their canonical upper-case text; dates as
// ISO 8601 in UTC; an absent value is null.
namespace EntityJson
{

QJsonObject toJson(const BrandEntity& entity);
QJsonObject toJson(const ManufacturerEntity& entity);
QJsonObject toJson(const VendorEntity& entity);
QJsonObject toJson(const DeviceEntity& entity);

template <class Entity> QJsonArray toJson(const QList<Entity>& entities)
{
    QJsonArray array;
    for (const Entity& entity : entities)
        array.append(toJson(entity));
    return array;
}

} // namespace EntityJson
