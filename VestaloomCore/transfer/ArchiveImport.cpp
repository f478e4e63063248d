// The archive import by addition, and its dry run.
#include "transfer/DataTransferService.h"

#include "base/CoreStrings.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DateRange.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/ImportUnit.h"
#include "transfer/ItemComparisonIndex.h"

#include <QHash>
#include <vector>

namespace DataTransferService
{

namespace
{

// Adds an archive to the records of a context, or counts what that would do. applyArchive() checks
// the dates, inserts the missing reference rows, then creates the items that match nothing, and
// saves and commits last. References must come first because items find their links in the maps
// that importReferences() returns. previewImport() makes the same duplicate decisions through an
// ItemComparisonIndex but inserts nothing. Existing rows win: a matching record is skipped, not
// merged.
constexpr qint64 kDefaultDurationMonths = 24;

// Both bounds are included: 1 and 1200 months pass, 0 and 1201 do not.
bool isValidDuration(qint64 months)
{
    return months >= 1 && months <= 1200;
}

ItemCategory categoryOf(const QString& text)
{
    return fromRawValue<ItemCategory>(text).value_or(ItemCategory::other);
}

// Returns a reference, either into the optional or to an empty list shared by all calls for the
// same T. The optional must therefore outlive the use of the result, so do not pass a temporary.
template <class T> const QList<T>& orEmpty(const std::optional<QList<T>>& list)
{
    static const QList<T> empty;
    return list ? *list : empty;
}

// One reference kind: the map from identifier to row, filled from the context and then from
// the archive's records whose identifiers it lacks.
template <class Row, class Record, class Make>
QHash<QUuid, Row*> importReferences(ModelContext& context, const QList<Record>& records, Make make)
{
    QHash<QUuid, Row*> rows;
    const QList<Row*> present = context.fetch<Row>();
    rows.reserve(present.size() + records.size());
    for (Row* row : present)
        rows.insert(row->id(), row); // two rows with one identifier: the later one stays
    for (const Record& record : records) {
        // The row already present is kept as it is, without taking the record's values. Since each
        // new row joins the map below, a second record with the same identifier within the archive
        // is skipped too.
        if (rows.contains(record.id))
            continue;
        // The context receives the new row and hands back the plain pointer that the map keeps for
        // linking.
        rows.insert(record.id, context.insert(make(record)));
    }
    return rows;
}

// 36 stays 36, while 0, -5 or 1201 becomes 24.
qint64 importedDuration(const ItemRecord& r)
{
    return isValidDuration(r.warrantyDurationMonths) ? r.warrantyDurationMonths : kDefaultDurationMonths;
}

// An item whose dates the archive could not write again would stop every later backup.
void checkDates(const QList<ItemRecord>& items)
{
    for (const ItemRecord& r : items) {
        // Checks the duration that will be stored, not the one in the archive: a record with 5000
        // months is judged with 24.
        std::optional<QString> problem = DateRange::purchaseProblem(r.purchaseDate, importedDuration(r));
        for (const WarrantyRecord& w : orEmpty(r.warranties))
            if (!problem)
                problem = DateRange::periodProblem(w.startDate, w.endDate);
        // One bad item refuses the whole archive, even an item that would have been skipped as a
        // duplicate.
        if (problem)
            throw ArchiveCodingError(
                LP(QT_TRANSLATE_NOOP("VestaloomCore", "L’équipement « %1 » ne peut pas être importé. %2"),
                    { r.title, *problem }));
    }
}

// An absent identifier and one that no row has both give null, so the item is still imported,
// without that link.
template <class Row> Row* lookup(const QHash<QUuid, Row*>& rows, const std::optional<QUuid>& id)
{
    return id ? rows.value(*id, nullptr) : nullptr;
}

} // namespace

std::unique_ptr<WarrantyExtension> makeExtension(const ExtensionRecord& r)
{
    return std::make_unique<WarrantyExtension>(r.id, r.provider, r.cost, r.durationMonths, r.startDate, r.isRenewable,
        r.renewalFrequencyMonths, r.nextRenewalDate, r.notes, std::nullopt);
}

std::unique_ptr<DeviceWarranty> makeWarranty(const WarrantyRecord& r)
{
    // A kind the program does not know is read as a manufacturer warranty instead of failing the
    // import.
    const WarrantyKind kind = fromRawValue<WarrantyKind>(r.kind).value_or(WarrantyKind::manufacturer);
    return std::make_unique<DeviceWarranty>(
        r.id, kind, r.providerName, r.startDate, r.endDate, r.contractNumber, r.alertLeadDays, r.notes);
}

// Gives previewImport() an item from which to take comparison keys, as the import takes them from
// the item it creates. The caller owns it, and it is never inserted into the context.
std::unique_ptr<WarrantyItem> previewItem(const ItemRecord& r)
{
    auto item = std::make_unique<WarrantyItem>();
    item->setId(r.id);
    item->setTitle(r.title);
    item->setCategory(categoryOf(r.category));
    item->setBrand(r.brand);
    item->setModelNumber(r.modelNumber);
    item->setSerialNumber(r.serialNumber);
    item->setPurchaseDate(r.purchaseDate);
    item->setWarrantyDurationMonths(r.warrantyDurationMonths);
    return item;
}

ImportPreview previewImport(const Archive& archive, ModelContext& context)
{
    ImportPreview preview;
    ItemComparisonIndex comparison;
    const QList<WarrantyItem*> present = context.fetch<WarrantyItem>();
    comparison.reserve(present.size() + archive.items.size());
    for (const WarrantyItem* item : present)
        comparison.add(*item);

    bool nameless = false;
    bool invalidDuration = false;
    for (const ItemRecord& record : archive.items) {
        const ItemComparisonIndex::Keys recordKeys = ItemComparisonIndex::keys(record);
        if (const std::optional<DuplicateMatchReason> reason = comparison.reason(recordKeys)) {
            ++preview.duplicateReasons[*reason];
        } else {
            // A counted item joins the index, so later records are compared with it as well. With
            // an empty store, an archive holding the same record twice gives one item to create
            // and one to skip.
            comparison.add(ItemComparisonIndex::keys(*previewItem(record), record, recordKeys));
            ++preview.itemsToCreate;
        }
        // Set for duplicates as well, so the warning can appear even when the nameless record
        // would be skipped.
        nameless = nameless || normalizedComparisonText(record.title).isEmpty();
        invalidDuration = invalidDuration || !isValidDuration(record.warrantyDurationMonths);
    }
    if (nameless)
        preview.warnings.append(L("Une sauvegarde contient un équipement sans nom."));
    if (invalidDuration)
        preview.warnings.append(L("Une durée de garantie invalide sera remplacée par 24 mois."));
    preview.archiveItemCount = archive.items.size();
    preview.itemsToSkip = preview.archiveItemCount - preview.itemsToCreate;
    return preview;
}

ImportReport importArchive(const Archive& archive, ModelContext& context, const QDateTime& now)
{
    return applyArchive(archive, context, now);
}

ImportReport applyArchive(const Archive& archive, ModelContext& context, const QDateTime& now)
{
    // Runs before the unit is opened and before any insertion, so a refused date leaves the
    // context untouched.
    checkDates(archive.items);
    ImportUnit unit(context);

    const auto manufacturers
        = importReferences<Manufacturer>(context, archive.manufacturers, [](const ManufacturerRecord& r) {
              return std::make_unique<Manufacturer>(r.id, r.name, r.websiteURL, r.supportPhone, r.notes);
          });
    const auto brands = importReferences<Brand>(context, orEmpty(archive.brands),
        [&](const BrandRecord& r) { return std::make_unique<Brand>(r.id, r.name, r.websiteURL, now); });
    const auto vendors = importReferences<Vendor>(context, orEmpty(archive.vendors), [&](const VendorRecord& r) {
        return std::make_unique<Vendor>(r.id, r.companyName, r.address, r.contactName, r.phone, r.email, r.notes, now);
    });
    const auto buyers = importReferences<Buyer>(context, orEmpty(archive.buyers),
        [&](const BuyerRecord& r) { return std::make_unique<Buyer>(r.id, r.firstName, r.lastName, r.address, now); });
    const auto categories
        = importReferences<EquipmentCategory>(context, orEmpty(archive.categories), [&](const CategoryRecord& r) {
              return std::make_unique<EquipmentCategory>(r.id, r.name, r.symbol, r.colorHex, now, std::nullopt);
          });
    const auto tags = importReferences<ItemTag>(context, orEmpty(archive.tags),
        [&](const TagRecord& r) { return std::make_unique<ItemTag>(r.id, r.name, r.colorHex, now); });

    // Holds the items present before the import; created ones are not fetched again but added by
    // hand at the end of each turn.
    ItemComparisonIndex comparison;
    const QList<WarrantyItem*> present = context.fetch<WarrantyItem>();
    comparison.reserve(present.size() + archive.items.size());
    for (const WarrantyItem* item : present)
        comparison.add(*item);

    qint64 created = 0;
    for (const ItemRecord& r : archive.items) {
        const ItemComparisonIndex::Keys recordKeys = ItemComparisonIndex::keys(r);
        if (comparison.reason(recordKeys))
            continue;
        const qint64 months = importedDuration(r);
        // The texts for category, brand and vendor are stored as well as the links set below, so a
        // record whose link finds no row keeps its names.
        WarrantyItem* item = context.insert(std::make_unique<WarrantyItem>(r.id, r.title, categoryOf(r.category),
            r.brand, lookup(manufacturers, r.manufacturerID), r.modelNumber, r.serialNumber, r.purchaseDate, months,
            r.purchasePrice, r.currency, r.vendor, r.notes, std::nullopt, std::nullopt, r.receiptOCRText,
            QList<qint64>(), false));

        item->setBrandEntity(lookup(brands, r.brandID));
        item->setVendorEntity(lookup(vendors, r.vendorID));
        item->setBuyer(lookup(buyers, r.buyerID));
        item->setCategoryEntity(lookup(categories, r.categoryID));
        QList<ItemTag*> itemTags;
        // Tag identifiers without a row are dropped; the others keep the archive's order.
        for (const QUuid& tagID : orEmpty(r.tagIDs))
            if (ItemTag* tag = tags.value(tagID, nullptr))
                itemTags.append(tag);
        item->setTags(itemTags);
        item->setAlertLeadDays(r.alertLeadDays.value_or(QList<qint64>()));
        item->setIsSampleData(r.isSampleData.value_or(false));
        item->setRepairabilityRawValue(r.repairability);
        item->setReplacementValue(r.replacementValue);
        // An absent state becomes active, while a present text is stored raw, even when it is
        // unknown.
        item->setLifecycleRawValue(r.lifecycle.value_or(rawValue(LifecycleStatus::active)));
        item->setLifecycleDate(r.lifecycleDate);
        item->setResalePrice(r.resalePrice);
        // Each extension and warranty goes into the context first, and the item is given the
        // pointer that comes back.
        for (const ExtensionRecord& e : r.extensions)
            item->appendExtension(context.insert(makeExtension(e)));
        for (const WarrantyRecord& w : orEmpty(r.warranties))
            item->appendWarranty(context.insert(makeWarranty(w)));

        // Must follow the setters, because the keys are read from the finished item. Without this
        // line, two equal records in one archive would both be created.
        comparison.add(ItemComparisonIndex::keys(*item, r, recordKeys));
        ++created;
    }

    // The commit comes after the save, so an exception from save() leaves the function with the
    // unit uncommitted.
    context.save();
    unit.commit();
    // Ten records with seven created are reported as 7 and 3.
    return ImportReport { created, archive.items.size() - created };
}

} // namespace DataTransferService
