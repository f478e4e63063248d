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
#include "text/TextKit.h"

ItemEditorRecords ItemEditorRecords::fetch(ModelContext& context)
{
    ReferenceDataSnapshot snapshot = SwiftDataReferenceDataRepository(context).fetchSnapshot();
    ItemEditorRecords records;
    records.categories = std::move(snapshot.categories);
    records.brands = std::move(snapshot.brands);
    records.vendors = std::move(snapshot.vendors);
    records.buyers = std::move(snapshot.buyers);
    records.manufacturers = std::move(snapshot.manufacturers);
    records.tags = std::move(snapshot.tags);
    FetchDescriptor<SharedWarrantyExtension> contracts;
    contracts.sortBy.push_back([](const SharedWarrantyExtension& a, const SharedWarrantyExtension& b) {
        return TextKit::localizedStandardCompare(a.contractName(), b.contractName());
    });
    records.sharedContracts = context.fetch(contracts);
    return records;
}

bool ItemEditorRecords::touches(const ChangeNotice& notice)
{
    return notice.touches(EquipmentCategory::descriptor()) || notice.touches(Brand::descriptor())
        || notice.touches(Vendor::descriptor()) || notice.touches(Buyer::descriptor())
        || notice.touches(Manufacturer::descriptor()) || notice.touches(ItemTag::descriptor())
        || notice.touches(SharedWarrantyExtension::descriptor());
}
