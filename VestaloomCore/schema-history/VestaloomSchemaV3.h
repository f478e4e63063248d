// Schema version 3.0.0: frozen copies of the ten entities (versions 1 and 2 use them too), saved searches.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVersionNumber>
#include <vector>

// Frozen copies of the ten entities, in schema-history/v3/, as versions 1.0.0 to 3.0.0 stored them
// (those three versions differ only in the repair and saved-search tables). Each class bears the
// current class's name; its relationships point only at classes of this version. Nothing in the
// application makes, fetches or reads their instances: the layer reads their descriptors to
// recognise and migrate an older store.
namespace VestaloomSchemaV3
{

// 3.0.0
QVersionNumber versionIdentifier();
// Manufacturer, Brand, Vendor, Buyer, EquipmentCategory, ItemTag, WarrantyItem,
// WarrantyExtension, DeviceWarranty, SharedWarrantyExtension of this version, then the current
// RepairCase, RepairCaseEvent and SavedItemFilter; built anew on each call.
std::vector<const EntityDescriptor*> models();
Schema schema();

} // namespace VestaloomSchemaV3
