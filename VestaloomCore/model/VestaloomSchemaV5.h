// The current version of the store's schema: its number and its thirteen models in order.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVersionNumber>
#include <vector>

// The ten entities of the warranty data model live in this namespace (earlier schema versions
// keep their own copies under the same entity names); the repair cases, repair events and
// saved searches are declared outside it and listed last.
namespace VestaloomSchemaV5
{

// 5.0.0
QVersionNumber versionIdentifier();
// Manufacturer, Brand, Vendor, Buyer, EquipmentCategory, ItemTag, WarrantyItem,
// WarrantyExtension, DeviceWarranty, SharedWarrantyExtension, RepairCase, RepairCaseEvent,
// SavedItemFilter; built anew on each call.
std::vector<const EntityDescriptor*> models();
// The schema the store is opened with.
Schema schema();

} // namespace VestaloomSchemaV5
