#include "editor/ItemEditorRecords.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "store/ReferenceDataRepository.h"

ItemEditorRecords ItemEditorRecords::fetch(ModelContext& context)
{
    SwiftDataReferenceDataRepository reference(context);
    ItemEditorRecords records;
    records.categories = reference.fetchSorted(&EquipmentCategory::name);
    records.brands = reference.fetchSorted(&Brand::name);
    records.vendors = reference.fetchSorted(&Vendor::companyName);
    records.buyers = reference.fetchSorted(&Buyer::lastName);
    records.manufacturers = reference.fetchSorted(&Manufacturer::name);
    records.tags = reference.fetchSorted(&ItemTag::name);
    records.sharedContracts = reference.fetchSorted(&SharedWarrantyExtension::contractName);
    return records;
}

bool ItemEditorRecords::touches(const ChangeNotice& notice)
{
    return notice.touches(EquipmentCategory::descriptor()) || notice.touches(Brand::descriptor())
        || notice.touches(Vendor::descriptor()) || notice.touches(Buyer::descriptor())
        || notice.touches(Manufacturer::descriptor()) || notice.touches(ItemTag::descriptor())
        || notice.touches(SharedWarrantyExtension::descriptor());
}
