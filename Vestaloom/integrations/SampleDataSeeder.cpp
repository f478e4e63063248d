/*
 * Fills a store with demonstration items and related records, and later removes the items and the
 * references made for them. seed looks records up, mostly by translated name, and adds what it
 * does not find, so a second run completes the set. A Seeding object carries the fetched lists and
 * the identifiers of new references from step to step. These identifiers reach UserDefaults only
 * after a save; removeSampleData reads them to tell seeded references from the user's and removes
 * those no item uses. Both functions roll back unsaved changes when a step throws.
 */
#include "integrations/SampleDataSeeder.h"

#include "design/DemoReceipt.h"

#include "analytics/LegalWarrantyPolicy.h"
#include "defaults/UserDefaults.h"
#include "integrations/SampleDataTables.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SampleDataMarker.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppStrings.h"
#include "store/RepairCaseRepository.h"
#include "text/TextKit.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace VestaloomSchemaV5;

namespace SampleDataSeeder
{

namespace
{

// Loading, storing and merging all walk this table, so a list is handled by them once it has a row
// here. The strings are the keys of the stored JSON, and loading requires each of them: after a
// key is added or renamed, a list stored earlier reads as empty.
const std::array<std::pair<const char*, QList<QUuid> ReferentielsSemes::*>, 6> referenceKeys { {
    { "marques", &ReferentielsSemes::marques },
    { "fabricants", &ReferentielsSemes::fabricants },
    { "vendeurs", &ReferentielsSemes::vendeurs },
    { "acheteurs", &ReferentielsSemes::acheteurs },
    { "tags", &ReferentielsSemes::tags },
    { "contrats", &ReferentielsSemes::contrats },
} };

// Rolls the context back when a step throws, so nothing of a failed run is left pending for
// the next unrelated save to commit.
class RollbackOnFailure
{
public:
    explicit RollbackOnFailure(ModelContext& context)
        : m_context(context)
        , m_exceptions(std::uncaught_exceptions())
    {
    }
    // Compares counts instead of asking whether an exception is in flight, so a guard created
    // while another exception is already unwinding does not roll back a run that succeeded.
    ~RollbackOnFailure()
    {
        if (std::uncaught_exceptions() > m_exceptions)
            m_context.rollback();
    }

private:
    ModelContext& m_context;
    int m_exceptions;
};

// Takes the raw value of the category, not its translation. A value that matches no category falls
// back to other and gets the shipping box.
QString categorySymbol(const QString& untranslated)
{
    const std::optional<ItemCategory> category = fromRawValue<ItemCategory>(untranslated);
    switch (category.value_or(ItemCategory::other)) {
    case ItemCategory::computing:
        return QStringLiteral("desktopcomputer");
    case ItemCategory::appliance:
        return QStringLiteral("washer");
    case ItemCategory::vehicle:
        return QStringLiteral("car");
    case ItemCategory::tools:
        return QStringLiteral("wrench.and.screwdriver");
    case ItemCategory::audioVideo:
        return QStringLiteral("tv");
    case ItemCategory::other:
        break;
    }
    return QStringLiteral("shippingbox");
}

// One seeding run: the records fetched at its start, the finders over them, and the
// identifiers of what it created.
class Seeding
{
public:
    // Reads the stored identifiers before anything is created; recordSaved later builds on this
    // snapshot. The context, calendar and defaults are held by reference and must outlive the run.
    Seeding(ModelContext& context, const QDateTime& now, const Calendar& calendar, UserDefaults& defaults)
        : context(context)
        , now(now)
        , calendar(calendar)
        , defaults(defaults)
        , stored(loadSeededReferences(defaults))
    {
    }

    // Falls back to now when the calendar cannot compute the day, so callers get a date in either
    // case.
    QDateTime daysBefore(int days) const { return calendar.addingDays(-days, now).value_or(now); }

    // The new brand joins the list at once, so the next device of the same brand reuses it. Its
    // identifier is noted only on creation: a brand that was already there never enters the run's
    // list of created ones, which is what protects a user's own brand from removal. The
    // manufacturer and vendor finders follow the same rule.
    Brand* findOrCreateBrand(const QString& name)
    {
        for (Brand* brand : std::as_const(brands))
            if (brand->name() == name)
                return brand;
        Brand* brand = context.insert(std::make_unique<Brand>(QUuid::createUuid(), name, std::nullopt, now));
        brands.append(brand);
        created.marques.append(brand->id());
        return brand;
    }

    Manufacturer* findOrCreateManufacturer(const QString& name)
    {
        for (Manufacturer* manufacturer : std::as_const(manufacturers))
            if (manufacturer->name() == name)
                return manufacturer;
        // The note accompanies the phone number; a manufacturer without a known number gets
        // neither.
        const std::optional<QString> phone = manufacturerPhone(name);
        Manufacturer* manufacturer = context.insert(std::make_unique<Manufacturer>(QUuid::createUuid(), name,
            std::nullopt, phone, phone ? std::optional<QString>(appText(manufacturerNote)) : std::nullopt));
        manufacturers.append(manufacturer);
        created.fabricants.append(manufacturer->id());
        return manufacturer;
    }

    Vendor* findOrCreateVendor(const QString& companyName)
    {
        for (Vendor* vendor : std::as_const(vendors))
            if (vendor->companyName() == companyName)
                return vendor;
        Vendor* vendor = context.insert(std::make_unique<Vendor>(QUuid::createUuid(), companyName, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, now));
        vendors.append(vendor);
        created.vendeurs.append(vendor->id());
        return vendor;
    }

    // The untranslated name has two uses: it is the key of the displayed name, by which an
    // existing category is found, and the key for the symbol and the lifespan.
    EquipmentCategory* findOrCreateCategory(const QString& untranslated)
    {
        const QString name = appText(untranslated.toUtf8().constData());
        for (EquipmentCategory* category : std::as_const(categories)) {
            if (category->name() == name) {
                // An existing category only has a missing lifespan filled in; a value already set
                // is left alone.
                if (!category->expectedLifespanMonths())
                    category->setExpectedLifespanMonths(categoryLifespan(untranslated));
                return category;
            }
        }
        EquipmentCategory* category = context.insert(std::make_unique<EquipmentCategory>(QUuid::createUuid(), name,
            categorySymbol(untranslated), QStringLiteral("#4A90E2"), now, categoryLifespan(untranslated)));
        categories.append(category);
        return category;
    }

    // After a save that holds what was created so far: the stored list then names it all.
    void recordSaved()
    {
        // Starts from the snapshot each time, not from what the previous call wrote, so repeated
        // calls add no duplicates. With 2 stored brands and 3 created ones, the first call writes
        // 5 and the second again 5, not 8.
        ReferentielsSemes merged = stored;
        for (const auto& [key, list] : referenceKeys)
            (merged.*list).append(created.*list);
        storeSeededReferences(defaults, merged);
    }

    ModelContext& context;
    // One moment serves the whole run, so the dates of items, contracts and repairs stay
    // consistent with one another.
    const QDateTime now;
    const Calendar& calendar;
    UserDefaults& defaults;
    // The references of earlier runs, unchanged during this one.
    const ReferentielsSemes stored;
    // Identifiers of the references this run has inserted; they are written out by recordSaved.
    ReferentielsSemes created;
    // seed fills these lists before it calls a finder; a finder working on an unfilled list would
    // create a second record beside the existing one.
    QList<Brand*> brands;
    QList<Manufacturer*> manufacturers;
    QList<Vendor*> vendors;
    QList<EquipmentCategory*> categories;
    QList<ItemTag*> tags;
};

// Null when no tag has the name; names are compared exactly.
ItemTag* tagNamed(const QList<ItemTag*>& tags, const QString& name)
{
    for (ItemTag* tag : tags)
        if (tag->name() == name)
            return tag;
    return nullptr;
}

} // namespace

// All or nothing: a missing key, a value that is not an array or an unreadable identifier gives
// empty lists, never partly filled ones. Removal then deletes no reference.
ReferentielsSemes loadSeededReferences(const UserDefaults& defaults)
{
    const std::optional<QByteArray> data = defaults.dataValue(storageKey);
    if (!data)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    ReferentielsSemes references;
    for (const auto& [key, list] : referenceKeys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            return {};
        for (const QJsonValue& entry : value.toArray()) {
            const std::optional<QUuid> id = TextKit::parseUuid(entry.toString());
            if (!id)
                return {};
            (references.*list).append(*id);
        }
    }
    return references;
}

// Every key is written, with an empty array for an empty list, because loading rejects an object
// in which one is missing.
void storeSeededReferences(UserDefaults& defaults, const ReferentielsSemes& references)
{
    QJsonObject object;
    for (const auto& [key, list] : referenceKeys) {
        QJsonArray array;
        for (const QUuid& id : references.*list)
            array.append(TextKit::uuidText(id));
        object.insert(QLatin1String(key), array);
    }
    defaults.set(storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ReceiptMaker demonstrationReceipt()
{
    return [](const QString& vendor, const QString& title, const QDateTime& purchaseDate, double price,
               const QString& currency, const QLocale& locale) -> std::optional<Receipt> {
        // The PDF comes first, since without it there is no receipt and the text is not needed.
        std::optional<QByteArray> pdf = DemoReceipt::pdf(vendor, title, purchaseDate, price, currency, locale);
        if (!pdf)
            return std::nullopt;
        return Receipt { DemoReceipt::text(vendor, title, purchaseDate, price, currency, locale), std::move(*pdf) };
    };
}

// The steps build on each other: tags come before the devices that carry them, devices before the
// buyer, receipt, contracts and repairs that look them up by title, and categories before the
// saved search that points to one. Returns the number of devices created, which is 0 when all
// titles are already there.
int seed(ModelContext& context, const QDateTime& now, const Calendar& calendar, UserDefaults& defaults,
    const ReceiptMaker& makeReceipt)
{
    // Declared ahead of the work so that it covers each step. It undoes what is still unsaved;
    // repair cases saved in step 11 stay, together with everything saved along with them.
    RollbackOnFailure rollback(context);
    Seeding run(context, now, calendar, defaults);

    // Step 2: what is there already.
    const QList<WarrantyItem*> existingItems = context.fetch<WarrantyItem>();
    QSet<QString> existingTitles;
    for (WarrantyItem* item : existingItems)
        existingTitles.insert(item->title());
    run.brands = context.fetch<Brand>();
    run.manufacturers = context.fetch<Manufacturer>();
    run.vendors = context.fetch<Vendor>();
    run.categories = context.fetch<EquipmentCategory>();
    run.tags = context.fetch<ItemTag>();

    // Step 3: tags.
    for (const SampleTag& row : sampleTags()) {
        const QString name = appText(row.name);
        if (tagNamed(run.tags, name))
            continue;
        ItemTag* tag = context.insert(
            std::make_unique<ItemTag>(QUuid::createUuid(), name, QString::fromUtf8(row.colorHex), now));
        run.tags.append(tag);
        run.created.tags.append(tag->id());
    }
    // Step 5 puts these pointers into tag lists without testing them, so the table of sample tags
    // has to keep providing these three names.
    ItemTag* important = tagNamed(run.tags, appText("Important"));
    ItemTag* home = tagNamed(run.tags, appText("Maison"));
    ItemTag* work = tagNamed(run.tags, appText("Professionnel"));

    // Step 4: the title index (the first item of each title).
    QHash<QString, WarrantyItem*> byTitle;
    // QHash::insert replaces an existing value, so the item already held for the title is read and
    // put back; the current item is used only when the title is new.
    for (WarrantyItem* item : existingItems)
        byTitle.insert(item->title(), byTitle.value(item->title(), item));

    // Step 5: devices.
    const QList<qint64> leadDayOptions = WarrantyItem::alertLeadDayOptions();
    // Depends on the user's locale; when the policy has no duration for it, the new devices get no
    // legal warranty.
    const std::optional<int> legalMonths = LegalWarrantyPolicy::defaultDurationMonths(QLocale());
    int createdCount = 0;
    for (qsizetype i = 0; i < samples().size(); ++i) {
        const Sample& row = samples()[i];
        const QString title = appText(row.title);
        // Titles are compared in translated form. A device already present under this title is
        // left as it is, whether it came from an earlier run or from the user.
        if (existingTitles.contains(title))
            continue;
        const QString vendorName = appText(row.vendor);
        Manufacturer* manufacturer = run.findOrCreateManufacturer(QString::fromUtf8(row.manufacturer));
        // The alert lead day rotates through the options by row number: with three options, rows 0
        // to 4 take options 0, 1, 2, 0 and 1. Skipped rows count as well, so a device gets the
        // same option whichever others exist. The list of options must not be empty, since its
        // size is the divisor.
        auto* item = context.insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), title,
            fromRawValue<ItemCategory>(QString::fromUtf8(row.category)).value_or(ItemCategory::other),
            QString::fromUtf8(row.brand), manufacturer, QString::fromUtf8(row.model), QString::fromUtf8(row.serial),
            run.daysBefore(row.daysAgo), row.warrantyMonths, row.price, QStringLiteral("EUR"), vendorName,
            SampleDataMarker::note(), std::nullopt, std::nullopt, std::nullopt,
            QList<qint64> { leadDayOptions.value(i % leadDayOptions.size()) }, true));
        item->setBrandEntity(run.findOrCreateBrand(QString::fromUtf8(row.brand)));
        item->setVendorEntity(run.findOrCreateVendor(vendorName));
        item->setCategoryEntity(run.findOrCreateCategory(QString::fromUtf8(row.category)));
        // Spreads the tags by row number: rows 0 and 3 get important and home, rows 1 and 5 home,
        // rows 2 and 4 work.
        if (i % 3 == 0)
            item->setTags({ important, home });
        else
            item->setTags({ i % 2 == 1 ? home : work });
        item->setRepairability(row.repairability);
        item->setReplacementValue(row.replacementValue);
        item->setLifecycle(row.lifecycle);
        item->setLifecycleDate(
            row.lifecycleDaysAgo ? std::optional<QDateTime>(run.daysBefore(*row.lifecycleDaysAgo)) : std::nullopt);
        item->setResalePrice(row.resalePrice);
        if (legalMonths) {
            // Built from the item itself, so it comes after the item has been created with its
            // purchase date and warranty.
            DeviceWarranty* legal = context.insert(LegalWarrantyPolicy::makeWarranty(*item, *legalMonths, calendar));
            item->appendWarranty(legal);
        }
        if (row.extensionProvider) {
            const bool renewable = row.renewable;
            // The amount is 8% of the device's price, so 80 for a price of 1,000, and the date
            // passed is the item's initial expiration. A renewable row also gets the value 12 and
            // a date 15 days from now, which keeps that date ahead of the moment of seeding; other
            // rows get neither.
            auto* extension = context.insert(std::make_unique<WarrantyExtension>(QUuid::createUuid(),
                appText(row.extensionProvider), row.price * 0.08, row.extensionMonths,
                item->initialExpirationDate(calendar), renewable, renewable ? std::optional<qint64>(12) : std::nullopt,
                renewable ? calendar.addingDays(15, now) : std::nullopt, std::nullopt, std::nullopt));
            item->appendExtension(extension);
        }
        ++createdCount;
        // Makes the new device visible to the later steps. No user item is displaced, because a
        // title already present was skipped above.
        byTitle.insert(title, item);
    }

    // Step 6: the buyer, given only to a demonstration item, never to a user's own.
    const QString lastName = appText(buyerLastName);
    Buyer* buyer = nullptr;
    for (Buyer* candidate : context.fetch<Buyer>()) {
        if (candidate->lastName() == lastName) {
            buyer = candidate;
            break;
        }
    }
    if (!buyer) {
        buyer = context.insert(
            std::make_unique<Buyer>(QUuid::createUuid(), appText(buyerFirstName), lastName, std::nullopt, now));
        run.created.acheteurs.append(buyer->id());
    }
    WarrantyItem* receiptItem = byTitle.value(appText(samples()[receiptRow].title));
    // The title may belong to an item of the user, which kept the sample from being created in
    // step 5; the marker tells the two apart.
    if (receiptItem && SampleDataMarker::estDuJeu(*receiptItem))
        receiptItem->setBuyer(buyer);

    // Step 7: the contact of one vendor, only where empty.
    const auto fill = [](const std::optional<QString>& current, const QString& value) {
        return current && !current->isEmpty() ? current : std::optional<QString>(value);
    };
    for (Vendor* vendor : std::as_const(run.vendors)) {
        if (vendor->companyName() != appText(contactVendor))
            continue;
        vendor->setPhone(fill(vendor->phone(), QString::fromUtf8(contactPhone)));
        vendor->setEmail(fill(vendor->email(), QString::fromUtf8(contactEmail)));
        vendor->setContactName(fill(vendor->contactName(), appText(contactName)));
        vendor->setAddress(fill(vendor->address(), appText(contactAddress)));
        break;
    }

    // Step 8: the saved search, once its category exists.
    bool hasSavedSearch = false;
    for (SavedItemFilter* filter : context.fetch<SavedItemFilter>())
        hasSavedSearch = hasSavedSearch || filter->name() == appText(savedSearchName);
    // The filter stores the identifier of its category, so none is created when no category has
    // the expected name.
    if (!hasSavedSearch) {
        for (EquipmentCategory* category : std::as_const(run.categories)) {
            if (category->name() != appText(savedSearchCategory))
                continue;
            context.insert(std::make_unique<SavedItemFilter>(QUuid::createUuid(), appText(savedSearchName), QString(),
                std::nullopt, category->id(), std::nullopt, std::nullopt, QList<QUuid> {}, std::nullopt,
                SavedItemFilterSort::expirationAscending, now, now));
            break;
        }
    }

    // Step 9: the receipt of one item.
    if (receiptItem && !receiptItem->receiptData() && makeReceipt) {
        const std::optional<Receipt> receipt
            = makeReceipt(receiptItem->vendor().value_or(QString()), receiptItem->title(), receiptItem->purchaseDate(),
                receiptItem->purchasePrice().value_or(0.0), receiptItem->currency(), QLocale());
        if (receipt && !receipt->pdf.isEmpty()) {
            receiptItem->setReceiptData(receipt->pdf);
            receiptItem->setReceiptFileExtension(QStringLiteral("pdf"));
            receiptItem->setReceiptOCRText(receipt->text);
        }
    }

    // Step 10: shared contracts.
    const QList<SharedWarrantyExtension*> contracts = context.fetch<SharedWarrantyExtension>();
    for (const SampleContract& row : sampleContracts()) {
        const QString name = appText(row.name);
        const bool exists = std::any_of(contracts.begin(), contracts.end(),
            [&](const SharedWarrantyExtension* contract) { return contract->contractName() == name; });
        if (exists)
            continue;
        QList<WarrantyItem*> covered;
        // Covered rows are positions in samples(), so reordering that table changes which devices
        // a contract covers. Titles that lead to no item are passed over, and a contract left with
        // nothing to cover is not created.
        for (int coveredRow : row.coveredRows) {
            if (WarrantyItem* item = byTitle.value(appText(samples()[coveredRow].title)))
                covered.append(item);
        }
        if (covered.isEmpty())
            continue;
        const QDateTime start = run.daysBefore(row.startDaysAgo);
        auto* contract
            = context.insert(std::make_unique<SharedWarrantyExtension>(QUuid::createUuid(), name, appText(row.provider),
                start, calendar.addingMonths(row.months, start).value_or(now), row.cost, SampleDataMarker::note()));
        contract->setCoveredItems(covered);
        run.created.contrats.append(contract->id());
    }

    // Step 11: repair cases; each insertion saves the context.
    const QList<RepairCase*> cases = context.fetch<RepairCase>();
    SwiftDataRepairCaseRepository repairs(context);
    for (const SampleRepair& row : sampleRepairs()) {
        WarrantyItem* item = byTitle.value(appText(samples()[row.row].title));
        if (!item)
            continue;
        const QUuid itemID = item->id();
        if (std::any_of(cases.begin(), cases.end(), [&](const RepairCase* c) { return c->itemID() == itemID; }))
            continue;
        const QDateTime opened = run.daysBefore(row.openedDaysAgo);
        auto repairCase = std::make_unique<RepairCase>(QUuid::createUuid(), itemID, RepairCaseKind::repair, row.status,
            appText(row.summary), appText(row.provider), std::nullopt, opened, opened, std::nullopt, row.cost,
            QStringLiteral("EUR"), std::nullopt);
        // Created before the case is moved into the repository, because it needs the identifier of
        // the case.
        auto event = std::make_unique<RepairCaseEvent>(
            QUuid::createUuid(), repairCase->id(), RepairCaseStatus::reported, opened, std::nullopt);
        repairs.insert(std::move(repairCase), std::move(event));
        // Since the insertion has just saved all that is pending, the new references are recorded
        // at once; if a later step fails, removeSampleData can still find them.
        run.recordSaved();
    }

    // Step 12.
    context.save();
    run.recordSaved();
    return createdCount;
}

// Works in two saved stages, items first and then references. The order matters because a
// reference goes only when its list of items is empty, and the demonstration items would still be
// filling it. Returns the number of items removed, without the references.
int removeSampleData(ModelContext& context, UserDefaults& defaults)
{
    RollbackOnFailure rollback(context);
    int removed = 0;
    for (WarrantyItem* item : context.fetch<WarrantyItem>()) {
        if (SampleDataMarker::estDuJeu(*item)) {
            context.remove(item);
            ++removed;
        }
    }
    context.save();

    const ReferentielsSemes references = loadSeededReferences(defaults);
    // The record type appears in no argument, so it cannot be deduced and each call names it
    // explicitly. An empty list returns early and saves a fetch.
    const auto removeUnused = [&context]<class T>(const QList<QUuid>& ids, auto usedBy) {
        if (ids.isEmpty())
            return;
        const QSet<QUuid> wanted(ids.begin(), ids.end());
        for (T* record : context.fetch<T>()) {
            // Both conditions are needed: the first spares records the user made, the second
            // spares seeded ones the user has since given to an item of their own. A seeded brand
            // with one remaining item stays.
            if (wanted.contains(record->id()) && usedBy(record).isEmpty())
                context.remove(record);
        }
    };
    removeUnused.template operator()<Brand>(references.marques, [](Brand* r) { return r->items(); });
    removeUnused.template operator()<Manufacturer>(references.fabricants, [](Manufacturer* r) { return r->items(); });
    removeUnused.template operator()<Vendor>(references.vendeurs, [](Vendor* r) { return r->items(); });
    removeUnused.template operator()<Buyer>(references.acheteurs, [](Buyer* r) { return r->items(); });
    removeUnused.template operator()<ItemTag>(references.tags, [](ItemTag* r) { return r->items(); });
    removeUnused.template operator()<SharedWarrantyExtension>(
        references.contrats, [](SharedWarrantyExtension* r) { return r->coveredItems(); });
    context.save();
    // Comes last, so that a failed save leaves the identifiers in place for another attempt.
    // Seeded references that are still in use are no longer listed afterwards and count as the
    // user's own.
    defaults.remove(storageKey);
    return removed;
}

} // namespace SampleDataSeeder
