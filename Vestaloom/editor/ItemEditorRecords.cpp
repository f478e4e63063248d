/*
 * Reads seven sorted lists of records from a model context and keeps the last reading with that
 * context. A holder object, child of the context, listens to its save and change signals and drops
 * the reading when a notice names one of the seven kinds. The next call of kept() then reads
 * again.
 */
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

#include <optional>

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

namespace
{
const QString keptName = QStringLiteral("vestaloom.editor-records");

class KeptEditorRecords : public QObject
{
public:
    explicit KeptEditorRecords(ModelContext& context)
        : QObject(&context)
    {
        // kept() finds the holder by this name.
        setObjectName(keptName);
        // Connected before any editor that reads them: an editor told of a change reads fresh lists.
        connect(&context, &ModelContext::didSave, this, &KeptEditorRecords::forget);
        connect(&context, &ModelContext::objectsDidChange, this, &KeptEditorRecords::forget);
    }

    std::optional<ItemEditorRecords> records;

private:
    void forget(const ChangeNotice& notice)
    {
        if (ItemEditorRecords::touches(notice))
            records.reset();
    }
};
} // namespace

ItemEditorRecords ItemEditorRecords::kept(ModelContext& context)
{
    // This reading is returned without being stored, so unsaved state does not enter the kept
    // lists.
    if (context.hasChanges())
        return fetch(context);
    // The cast relies on no other direct child of the context bearing this name. KeptEditorRecords
    // declares no Q_OBJECT, so qobject_cast is not available for it.
    auto* holder = static_cast<KeptEditorRecords*>(context.findChild<QObject*>(keptName, Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new KeptEditorRecords(context);
    if (!holder->records)
        holder->records = fetch(context);
    return *holder->records;
}

bool ItemEditorRecords::touches(const ChangeNotice& notice)
{
    // Needs one term for each list that fetch() fills. A kind left out here would leave its kept
    // list stale.
    return notice.touches(EquipmentCategory::descriptor()) || notice.touches(Brand::descriptor())
        || notice.touches(Vendor::descriptor()) || notice.touches(Buyer::descriptor())
        || notice.touches(Manufacturer::descriptor()) || notice.touches(ItemTag::descriptor())
        || notice.touches(SharedWarrantyExtension::descriptor());
}
