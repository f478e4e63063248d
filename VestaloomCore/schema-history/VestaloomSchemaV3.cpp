// Schema version 3.0.0.
#include "schema-history/VestaloomSchemaV3.h"

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "schema-history/v3/Brand.h"
#include "schema-history/v3/Buyer.h"
#include "schema-history/v3/DeviceWarranty.h"
#include "schema-history/v3/EquipmentCategory.h"
#include "schema-history/v3/ItemTag.h"
#include "schema-history/v3/Manufacturer.h"
#include "schema-history/v3/SharedWarrantyExtension.h"
#include "schema-history/v3/Vendor.h"
#include "schema-history/v3/WarrantyExtension.h"
#include "schema-history/v3/WarrantyItem.h"

// Pairs version 3.0.0 with thirteen entity descriptors: ten from the frozen classes of this
// namespace and three from current classes in the global one.
QVersionNumber VestaloomSchemaV3::versionIdentifier()
{
    return QVersionNumber(3, 0, 0);
}

std::vector<const EntityDescriptor*> VestaloomSchemaV3::models()
{
    // Unqualified names mean the frozen classes, because the body of a function that belongs to
    // VestaloomSchemaV3 is looked up in that namespace first. The leading :: on the last three
    // picks the current classes, so a change to one of those descriptors reaches this old version
    // too.
    return {
        &Manufacturer::descriptor(),
        &Brand::descriptor(),
        &Vendor::descriptor(),
        &Buyer::descriptor(),
        &EquipmentCategory::descriptor(),
        &ItemTag::descriptor(),
        &WarrantyItem::descriptor(),
        &WarrantyExtension::descriptor(),
        &DeviceWarranty::descriptor(),
        &SharedWarrantyExtension::descriptor(),
        &::RepairCase::descriptor(),
        &::RepairCaseEvent::descriptor(),
        &::SavedItemFilter::descriptor(),
    };
}

Schema VestaloomSchemaV3::schema()
{
    return Schema { versionIdentifier(), models() };
}
