// The current version of the store's schema.
#include "model/VestaloomSchemaV5.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"

// Assembles the schema from a version number and the descriptors of its models. schema() calls the
// other two functions, and models() in turn calls each descriptor(), which builds that entity's
// description if it does not exist yet.
QVersionNumber VestaloomSchemaV5::versionIdentifier()
{
    return QVersionNumber(5, 0, 0);
}

std::vector<const EntityDescriptor*> VestaloomSchemaV5::models()
{
    // The pointers refer to descriptors held by reference, not to copies. A leading :: marks the
    // three classes that live outside this namespace; the unqualified names resolve to the
    // versions inside it.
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

Schema VestaloomSchemaV5::schema()
{
    return Schema { versionIdentifier(), models() };
}
