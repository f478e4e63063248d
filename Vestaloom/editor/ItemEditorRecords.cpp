#include "editor/ItemEditorRecords.h"

#include "base/StandardTextOrder.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"

#include <algorithm>
#include <vector>

namespace
{
// Every record of a kind in the localised standard order of one text, fetch order among equals.
// Each name is read and keyed once: thousands of vendors or brands sort in a few milliseconds.
template <class T> QList<T*> sortedBy(ModelContext& context, QString (T::*name)() const, const StandardTextOrder& order)
{
    struct Entry {
        T* record;
        QString name;
        QCollatorSortKey key;
    };
    const QList<T*> records = context.fetch<T>();
    std::vector<Entry> entries;
    entries.reserve(size_t(records.size()));
    for (T* record : records) {
        QString text = (record->*name)();
        QCollatorSortKey key = order.key(text);
        entries.push_back({ record, std::move(text), std::move(key) });
    }
    std::stable_sort(entries.begin(), entries.end(),
        [&](const Entry& a, const Entry& b) { return order.compare(a.name, a.key, b.name, b.key) < 0; });
    QList<T*> sorted;
    sorted.reserve(records.size());
    for (const Entry& entry : entries)
        sorted.append(entry.record);
    return sorted;
}
} // namespace

ItemEditorRecords ItemEditorRecords::fetch(ModelContext& context)
{
    const StandardTextOrder order;
    ItemEditorRecords records;
    records.categories = sortedBy(context, &EquipmentCategory::name, order);
    records.brands = sortedBy(context, &Brand::name, order);
    records.vendors = sortedBy(context, &Vendor::companyName, order);
    records.buyers = sortedBy(context, &Buyer::lastName, order);
    records.manufacturers = sortedBy(context, &Manufacturer::name, order);
    records.tags = sortedBy(context, &ItemTag::name, order);
    records.sharedContracts = sortedBy(context, &SharedWarrantyExtension::contractName, order);
    return records;
}

bool ItemEditorRecords::touches(const ChangeNotice& notice)
{
    return notice.touches(EquipmentCategory::descriptor()) || notice.touches(Brand::descriptor())
        || notice.touches(Vendor::descriptor()) || notice.touches(Buyer::descriptor())
        || notice.touches(Manufacturer::descriptor()) || notice.touches(ItemTag::descriptor())
        || notice.touches(SharedWarrantyExtension::descriptor());
}
