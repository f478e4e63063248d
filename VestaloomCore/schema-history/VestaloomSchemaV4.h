// Schema version 4.0.0: its own frozen copies of the ten entities, the category gaining its lifespan.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVersionNumber>
#include <vector>

// Frozen copies of the ten entities, in schema-history/v4/: against version 3 the category has
// expectedLifespanMonths; against the current version the item lacks its five value and lifecycle
// attributes. Each class bears the current class's name; its relationships point only at classes
// of this version. Nothing in the application makes, fetches or reads their instances: the layer
// reads their descriptors to recognise and migrate an older store.
namespace VestaloomSchemaV4
{

// 4.0.0
QVersionNumber versionIdentifier();
// Manufacturer, Brand, Vendor, Buyer, EquipmentCategory, ItemTag, WarrantyItem,
// WarrantyExtension, DeviceWarranty, SharedWarrantyExtension of this version, then the current
// RepairCase, RepairCaseEvent and SavedItemFilter; built anew on each call.
std::vector<const EntityDescriptor*> models();
Schema schema();

} // namespace VestaloomSchemaV4
