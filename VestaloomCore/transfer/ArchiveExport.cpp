// The archive export: model rows to records, and records to the archive document.
#include "transfer/DataTransferService.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"

namespace DataTransferService
{

namespace
{

// Copies model rows into plain records and turns these into the archive document. archive() builds
// the whole value in memory, while json() builds only the reference lists that way and lets the
// encoder ask for the items one by one. Both make item records through the same ItemRecord
// constructor, so an item's content does not depend on the route. An item carries the identifiers
// of its linked rows, and the rows themselves travel in the reference lists.
ExtensionRecord extensionRecord(const WarrantyExtension& e)
{
    ExtensionRecord r;
    r.id = e.id();
    r.provider = e.provider();
    r.cost = e.cost();
    r.durationMonths = e.durationMonths();
    r.startDate = e.startDate();
    r.isRenewable = e.isRenewable();
    r.renewalFrequencyMonths = e.renewalFrequencyMonths();
    r.nextRenewalDate = e.nextRenewalDate();
    r.notes = e.notes();
    return r;
}

// The kind is copied as raw text, so a value that WarrantyKind does not know still reaches the
// archive unchanged.
WarrantyRecord warrantyRecord(const DeviceWarranty& w)
{
    WarrantyRecord r;
    r.id = w.id();
    r.kind = w.kindRawValue();
    r.providerName = w.providerName();
    r.startDate = w.startDate();
    r.endDate = w.endDate();
    r.contractNumber = w.contractNumber();
    r.alertLeadDays = w.alertLeadDays();
    r.notes = w.notes();
    return r;
}

// Row and Record are named by the caller, since Record cannot be deduced from the arguments;
// Convert is deduced. The order of the rows is kept, and each pointer is dereferenced, so the list
// must hold no null.
template <class Row, class Record, class Convert> QList<Record> records(const QList<Row*>& rows, Convert convert)
{
    QList<Record> out;
    out.reserve(rows.size());
    for (const Row* row : rows)
        out.append(convert(*row));
    return out;
}

} // namespace

// Copies the item's values and follows each link only when it is set: a null link leaves the
// matching identifier absent, and the document then has no key for it.
ItemRecord::ItemRecord(const VestaloomSchemaV5::WarrantyItem& item)
{
    id = item.id();
    title = item.title();
    category = item.categoryName();
    brand = item.brandName();
    if (const Manufacturer* manufacturer = item.manufacturer())
        manufacturerID = manufacturer->id();
    modelNumber = item.modelNumber();
    serialNumber = item.serialNumber();
    purchaseDate = item.purchaseDate();
    warrantyDurationMonths = item.warrantyDurationMonths();
    purchasePrice = item.purchasePrice();
    currency = item.currency();
    vendor = item.vendorName();
    notes = item.notes();
    receiptOCRText = item.receiptOCRText();
    const QList<WarrantyExtension*> itemExtensions = item.extensions();
    extensions.reserve(itemExtensions.size());
    for (const WarrantyExtension* e : itemExtensions)
        extensions.append(extensionRecord(*e));
    // Built apart and then moved in, so that the optional is set even for an item with no
    // warranties: the document then shows an empty list, where an absent optional would leave the
    // key out.
    QList<WarrantyRecord> itemWarranties;
    for (const DeviceWarranty* w : item.warranties())
        itemWarranties.append(warrantyRecord(*w));
    warranties = std::move(itemWarranties);
    if (const Brand* b = item.brandEntity())
        brandID = b->id();
    if (const Vendor* v = item.vendorEntity())
        vendorID = v->id();
    if (const Buyer* b = item.buyer())
        buyerID = b->id();
    if (const EquipmentCategory* c = item.categoryEntity())
        categoryID = c->id();
    // As with the warranties, an item without tags gets a present but empty list.
    QList<QUuid> ids;
    for (const ItemTag* tag : item.tags())
        ids.append(tag->id());
    tagIDs = std::move(ids);
    alertLeadDays = item.alertLeadDays();
    isSampleData = item.isSampleData();
    repairability = item.repairabilityRawValue();
    replacementValue = item.replacementValue();
    lifecycle = item.lifecycleRawValue();
    lifecycleDate = item.lifecycleDate();
    resalePrice = item.resalePrice();
}

// The records are filled by position, so the arguments must follow the member order in
// ArchiveRecords.h; two neighbouring texts swapped here would still compile. The optional lists
// are set even when they are empty, which means an export always carries all of their keys.
Archive archive(const QList<WarrantyItem*>& items, const QList<Manufacturer*>& manufacturers,
    const QList<Brand*>& brands, const QList<Vendor*>& vendors, const QList<Buyer*>& buyers,
    const QList<EquipmentCategory*>& categories, const QList<ItemTag*>& tags)
{
    Archive a;
    a.manufacturers = records<Manufacturer, ManufacturerRecord>(manufacturers, [](const Manufacturer& m) {
        return ManufacturerRecord { m.id(), m.name(), m.websiteURL(), m.supportPhone(), m.notes() };
    });
    a.items = records<WarrantyItem, ItemRecord>(items, [](const WarrantyItem& item) { return ItemRecord(item); });
    a.brands = records<Brand, BrandRecord>(brands, [](const Brand& b) {
        return BrandRecord { b.id(), b.name(), b.websiteURL() };
    });
    a.vendors = records<Vendor, VendorRecord>(vendors, [](const Vendor& v) {
        return VendorRecord { v.id(), v.companyName(), v.address(), v.contactName(), v.phone(), v.email(), v.notes() };
    });
    a.buyers = records<Buyer, BuyerRecord>(buyers, [](const Buyer& b) {
        return BuyerRecord { b.id(), b.firstName(), b.lastName(), b.address() };
    });
    a.categories = records<EquipmentCategory, CategoryRecord>(categories, [](const EquipmentCategory& c) {
        return CategoryRecord { c.id(), c.name(), c.symbol(), c.colorHex() };
    });
    a.tags = records<ItemTag, TagRecord>(tags, [](const ItemTag& t) {
        return TagRecord { t.id(), t.name(), t.colorHex() };
    });
    return a;
}

QByteArray json(const QList<WarrantyItem*>& items, const QList<Manufacturer*>& manufacturers,
    const QList<Brand*>& brands, const QList<Vendor*>& vendors, const QList<Buyer*>& buyers,
    const QList<EquipmentCategory*>& categories, const QList<ItemTag*>& tags)
{
    // Each item's record made as it is written, in one reused value: the records of a large
    // store are never all in memory beside the document.
    const Archive references = archive({}, manufacturers, brands, vendors, buyers, categories, tags);
    // Lives outside the lambda because the lambda returns a reference to it. That reference holds
    // the item's values only until the next call overwrites them, which fits the promise of
    // ItemSource that a result is read before the next one is asked for.
    ItemRecord record;
    return encodeArchive(references, ItemSource { items.size(), [&](qsizetype i) -> const ItemRecord& {
                                                     // Assigns a whole new record instead of setting
                                                     // members, so that no optional value of the previous
                                                     // item, such as its brandID, stays behind in the
                                                     // next one.
                                                     record = ItemRecord(*items[i]);
                                                     return record;
                                                 } });
}

} // namespace DataTransferService
