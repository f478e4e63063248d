// Schema version 4.0.0.
#include "schema-history/VestaloomSchemaV4.h"

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "schema-history/v4/Brand.h"
#include "schema-history/v4/Buyer.h"
#include "schema-history/v4/DeviceWarranty.h"
#include "schema-history/v4/EquipmentCategory.h"
#include "schema-history/v4/ItemTag.h"
#include "schema-history/v4/Manufacturer.h"
#include "schema-history/v4/SharedWarrantyExtension.h"
#include "schema-history/v4/Vendor.h"
#include "schema-history/v4/WarrantyExtension.h"
#include "schema-history/v4/WarrantyItem.h"

// Pairs version 4.0.0 with thirteen entity descriptors, in the same order as version 3. The first
// ten names read the same there, but here they resolve to the classes of VestaloomSchemaV4, so the
// two versions point at separate descriptor objects.
QVersionNumber VestaloomSchemaV4::versionIdentifier()
{
    return QVersionNumber(4, 0, 0);
}

std::vector<const EntityDescriptor*> VestaloomSchemaV4::models()
{
    // RepairCase, RepairCaseEvent and SavedItemFilter are the very descriptors that version 3
    // lists, so versions 3 and 4 can differ only in the first ten.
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

Schema VestaloomSchemaV4::schema()
{
    return Schema { versionIdentifier(), models() };
}
