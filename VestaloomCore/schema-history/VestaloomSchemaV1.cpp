// Schema version 1.0.0.
#include "schema-history/VestaloomSchemaV1.h"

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

// Pairs version 1.0.0 with the list of entity descriptors that make it up. VestaloomSchemaV2
// starts from models() and appends to it, so an entity added or removed here changes version 2 as
// well, while VestaloomSchemaV3 spells out its own list.
QVersionNumber VestaloomSchemaV1::versionIdentifier()
{
    return QVersionNumber(1, 0, 0);
}

std::vector<const EntityDescriptor*> VestaloomSchemaV1::models()
{
    // The list owns nothing: it holds the addresses of objects that descriptor() returns by
    // reference, such as Brand's function-local static, which lives until the program ends.
    return {
        &VestaloomSchemaV3::Manufacturer::descriptor(),
        &VestaloomSchemaV3::Brand::descriptor(),
        &VestaloomSchemaV3::Vendor::descriptor(),
        &VestaloomSchemaV3::Buyer::descriptor(),
        &VestaloomSchemaV3::EquipmentCategory::descriptor(),
        &VestaloomSchemaV3::ItemTag::descriptor(),
        &VestaloomSchemaV3::WarrantyItem::descriptor(),
        &VestaloomSchemaV3::WarrantyExtension::descriptor(),
        &VestaloomSchemaV3::DeviceWarranty::descriptor(),
        &VestaloomSchemaV3::SharedWarrantyExtension::descriptor(),
    };
}

Schema VestaloomSchemaV1::schema()
{
    return Schema { versionIdentifier(), models() };
}
