// ReferenceDataMigrator: the launch-time reference-data pass, the duplicate test and the duplicate merge.
#include "store/ReferenceDataMigrator.h"

#include "base/CoreLog.h"
#include "base/VestaloomClock.h"
#include "model/DeviceWarranty.h"
#include "model/ItemCategory.h"
#include "model/SampleDataMarker.h"
#include "model/WarrantyExtension.h"
#include "persistence/ModelContext.h"
#include "store/ReferenceNameLookup.h"
#include "text/TextKit.h"

#include <QSet>
#include <exception>
#include <limits>

// Log levels: "info" and "default" messages go out as qCInfo, errors as qCCritical.

namespace
{

// Rolls the context back when the operation it guards ends by an exception, provided the
// context held no pending change when the operation began: then every pending change is the
// operation's own.
class RollbackOnFailure
{
public:
    explicit RollbackOnFailure(ModelContext& context)
        : m_context(context)
        , m_wasClean(!context.hasChanges())
        , m_exceptions(std::uncaught_exceptions())
    {
    }
    ~RollbackOnFailure()
    {
        if (m_wasClean && std::uncaught_exceptions() > m_exceptions)
            m_context.rollback();
    }
    RollbackOnFailure(const RollbackOnFailure&) = delete;
    RollbackOnFailure& operator=(const RollbackOnFailure&) = delete;

private:
    ModelContext& m_context;
    bool m_wasClean;
    int m_exceptions;
};

template <class T> bool kindHasDuplicates(ModelContext& context, QString (T::*field)() const)
{
    const QList<T*> rows = context.fetch<T>();
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const T* row : rows) {
        const QString key = TextKit::nameKey((row->*field)());
        if (keys.contains(key))
            return true;
        keys.insert(key);
    }
    return false;
}

// Points one to-one link of the item at the kept row of the row it names; an absent link stays absent.
template <class T>
void repoint(WarrantyItem& item, T* (WarrantyItem::*link)() const, void (WarrantyItem::*setLink)(T*),
    const ReferenceNameLookup<T>& lookup)
{
    T* current = (item.*link)();
    if (!current)
        return;
    T* kept = lookup.keptFor(*current);
    if (kept != current)
        (item.*setLink)(kept);
}

// The calendar's month arithmetic, or the start itself when the calendar gives no date.
QDateTime addingMonthsOrStart(const Calendar& calendar, qint64 months, const QDateTime& start)
{
    if (months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        return start;
    return calendar.addingMonths(int(months), start).value_or(start);
}

const QList<const char*>& seededManufacturerNames()
{
    static const QList<const char*> names { "Apple", "Samsung", "Bosch" };
    return names;
}

const QList<const char*>& seededBrandNames()
{
    static const QList<const char*> names { "Apple", "Samsung", "Bosch", "Sony", "LG", "Dell", "HP", "Makita" };
    return names;
}

constexpr QLatin1String kSeededCategoryColor("#4A90E2");

// Reminder lead days given to demonstration items without any, by position in the item list.
constexpr qint64 kDemonstrationLeadDays[] = { 0, 2, 7, 30 };

} // namespace

// --- Duplicate test and merge -------------------------------------------------------------------

std::optional<bool> ReferenceDataMigrator::hasDuplicates(ModelContext& context)
{
    bool unanswered = false;
    // A kind that cannot be fetched leaves the question open, and the kinds after it may still
    // show duplicates.
    auto test = [&](auto&& kindTest) {
        try {
            return kindTest();
        } catch (const std::exception&) {
            unanswered = true;
            return false;
        }
    };
    if (test([&] { return kindHasDuplicates(context, &Brand::name); })
        || test([&] { return kindHasDuplicates(context, &EquipmentCategory::name); })
        || test([&] { return kindHasDuplicates(context, &Vendor::companyName); })
        || test([&] { return kindHasDuplicates(context, &Manufacturer::name); })
        || test([&] { return kindHasDuplicates(context, &ItemTag::name); }))
        return true;
    if (unanswered)
        return std::nullopt;
    return false;
}

int ReferenceDataMigrator::mergeDuplicateRows(const QList<WarrantyItem*>& items, const QList<Brand*>& brands,
    const QList<EquipmentCategory*>& categories, const QList<Vendor*>& vendors,
    const QList<Manufacturer*>& manufacturers, const QList<ItemTag*>& tags, ModelContext& context)
{
    const ReferenceNameLookup<Brand> brandLookup(brands, &Brand::name);
    const ReferenceNameLookup<EquipmentCategory> categoryLookup(categories, &EquipmentCategory::name);
    const ReferenceNameLookup<Vendor> vendorLookup(vendors, &Vendor::companyName);
    const ReferenceNameLookup<Manufacturer> manufacturerLookup(manufacturers, &Manufacturer::name);
    const ReferenceNameLookup<ItemTag> tagLookup(tags, &ItemTag::name);
    // Without duplicates every row is its key's kept row, and an item's tags hold no repeat: the
    // walk below would change nothing.
    if (!brandLookup.hasDuplicates() && !categoryLookup.hasDuplicates() && !vendorLookup.hasDuplicates()
        && !manufacturerLookup.hasDuplicates() && !tagLookup.hasDuplicates())
        return 0;

    // Every item is re-pointed before any row goes, so a deleted row no longer has items. A link
    // that already names its kept row is left as it is: rewriting it would change nothing in the
    // store but would still mark every item changed and make the launch save rewrite them all.
    for (WarrantyItem* item : items) {
        repoint(*item, &WarrantyItem::brandEntity, &WarrantyItem::setBrandEntity, brandLookup);
        repoint(*item, &WarrantyItem::categoryEntity, &WarrantyItem::setCategoryEntity, categoryLookup);
        repoint(*item, &WarrantyItem::vendorEntity, &WarrantyItem::setVendorEntity, vendorLookup);
        repoint(*item, &WarrantyItem::manufacturer, &WarrantyItem::setManufacturer, manufacturerLookup);

        const QList<ItemTag*> current = item->tags();
        QList<ItemTag*> rebuilt;
        rebuilt.reserve(current.size());
        QSet<QUuid> ids;
        for (const ItemTag* tag : current) {
            ItemTag* kept = tagLookup.keptFor(*tag);
            if (!kept || ids.contains(kept->id()))
                continue;
            ids.insert(kept->id());
            rebuilt.append(kept);
        }
        if (rebuilt != current)
            item->setTags(rebuilt);
    }

    int deleted = 0;
    auto deleteOthers = [&](const auto& rows, const auto& lookup) {
        for (auto* row : rows) {
            if (lookup.keptFor(*row) != row) {
                context.remove(row);
                ++deleted;
            }
        }
    };
    deleteOthers(brands, brandLookup);
    deleteOthers(categories, categoryLookup);
    deleteOthers(vendors, vendorLookup);
    deleteOthers(manufacturers, manufacturerLookup);
    deleteOthers(tags, tagLookup);
    return deleted;
}

int ReferenceDataMigrator::mergeDuplicates(ModelContext& context)
{
    RollbackOnFailure rollback(context);
    const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();
    const QList<Brand*> brands = context.fetch<Brand>();
    const QList<EquipmentCategory*> categories = context.fetch<EquipmentCategory>();
    const QList<Vendor*> vendors = context.fetch<Vendor>();
    const QList<Manufacturer*> manufacturers = context.fetch<Manufacturer>();
    const QList<ItemTag*> tags = context.fetch<ItemTag>();

    const int deleted = mergeDuplicateRows(items, brands, categories, vendors, manufacturers, tags, context);
    if (deleted < 1)
        return 0;
    context.save();
    qCInfo(Log::referenceDataMigration(), "%ld doublons de référentiel fusionnés après un import", long(deleted));
    return deleted;
}

// --- Launch-time pass ---------------------------------------------------------------------------

void ReferenceDataMigrator::migrate(ModelContext& context, const Calendar& calendar, bool mergeDuplicates)
{
    qCInfo(Log::referenceDataMigration(), "Starting reference data migration...");
    RollbackOnFailure rollback(context);

    QList<Manufacturer*> manufacturers = context.fetch<Manufacturer>();
    QList<Brand*> brands = context.fetch<Brand>();
    QList<EquipmentCategory*> categories = context.fetch<EquipmentCategory>();
    const QList<Vendor*> vendors = context.fetch<Vendor>();
    const QList<ItemTag*> tags = context.fetch<ItemTag>();

    if (manufacturers.isEmpty()) {
        for (const char* name : seededManufacturerNames())
            manufacturers.append(context.create<Manufacturer>(
                QUuid::createUuid(), QString::fromUtf8(name), std::nullopt, std::nullopt, std::nullopt));
    }
    if (brands.isEmpty()) {
        for (const char* name : seededBrandNames())
            brands.append(context.create<Brand>(
                QUuid::createUuid(), QString::fromUtf8(name), std::nullopt, VestaloomClock::now()));
    }
    if (categories.isEmpty()) {
        for (const ItemCategory category : allCases<ItemCategory>())
            categories.append(context.create<EquipmentCategory>(QUuid::createUuid(), rawValue(category),
                symbol(category), QString(kSeededCategoryColor), VestaloomClock::now(), std::nullopt));
    }

    // Built before the merge; each maps a key to the oldest row, which is the row the merge keeps.
    const ReferenceNameLookup<Brand> brandLookup(brands, &Brand::name);
    const ReferenceNameLookup<EquipmentCategory> categoryLookup(categories, &EquipmentCategory::name);
    ReferenceNameLookup<Vendor> vendorLookup(vendors, &Vendor::companyName);

    const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();

    if (mergeDuplicates) {
        const int merged = mergeDuplicateRows(items, brands, categories, vendors, manufacturers, tags, context);
        if (merged > 0)
            qCInfo(Log::referenceDataMigration(), "%ld doublons de référentiel fusionnés au lancement", long(merged));
    }

    // Vendors named on items but missing. The texts are made distinct first (exact equality, in
    // order of first appearance); texts sharing a name key give one vendor, named by the first.
    {
        QSet<QString> seen;
        for (const WarrantyItem* item : items) {
            const std::optional<QString> text = item->vendor();
            if (!text || text->isEmpty() || seen.contains(*text))
                continue;
            seen.insert(*text);
            const QString key = TextKit::nameKey(*text);
            if (vendorLookup.row(key))
                continue;
            Vendor* vendor = context.create<Vendor>(QUuid::createUuid(), *text, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, VestaloomClock::now());
            vendorLookup.add(key, vendor);
        }
    }

    for (qsizetype position = 0; position < items.size(); ++position) {
        WarrantyItem* item = items[position];

        // Links are made only where absent, and no brand or category is ever created: a text that
        // names no row leaves the link absent (and unwritten).
        if (!item->brandEntity()) {
            const QString brand = item->brand();
            if (Brand* row = brand.isEmpty() ? nullptr : brandLookup.rowForName(brand))
                item->setBrandEntity(row);
        }
        if (!item->categoryEntity()) {
            const QString category = item->categoryRawValue();
            if (EquipmentCategory* row = category.isEmpty() ? nullptr : categoryLookup.rowForName(category))
                item->setCategoryEntity(row);
        }
        if (!item->vendorEntity()) {
            const std::optional<QString> vendor = item->vendor();
            if (Vendor* row = vendor && !vendor->isEmpty() ? vendorLookup.rowForName(*vendor) : nullptr)
                item->setVendorEntity(row);
        }

        if (SampleDataMarker::estDuJeu(*item)) {
            if (!item->isSampleData())
                item->setIsSampleData(true);
            if (item->alertLeadDays().isEmpty())
                item->setAlertLeadDays({ kDemonstrationLeadDays[position % 4] });
        }

        const QDateTime purchaseDate = item->purchaseDate();
        if (item->warranties().isEmpty()) {
            const Manufacturer* manufacturer = item->manufacturer();
            const QString provider = manufacturer ? manufacturer->name() : item->brandName();
            const QList<qint64> leadDays = item->alertLeadDays();
            DeviceWarranty* warranty = context.create<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
                provider, purchaseDate, addingMonthsOrStart(calendar, item->warrantyDurationMonths(), purchaseDate),
                std::nullopt, leadDays.isEmpty() ? std::nullopt : std::optional<qint64>(leadDays.first()),
                std::nullopt);
            item->appendWarranty(warranty);
        }

        for (const WarrantyExtension* extension : item->extensions()) {
            const QString provider = extension->provider();
            const QDateTime start = extension->startDate();
            // Read afresh, so that warranties made just above are seen.
            const QList<DeviceWarranty*> warranties = item->warranties();
            const bool mirrored = std::any_of(warranties.cbegin(), warranties.cend(), [&](const DeviceWarranty* w) {
                // The start first: the cheapest test, and the one that most often fails.
                return w->startDate() == start && w->kind() == WarrantyKind::supplemental
                    && TextKit::canonicalEquals(w->providerName(), provider);
            });
            if (mirrored)
                continue;
            DeviceWarranty* mirror = context.create<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::supplemental,
                provider, start, addingMonthsOrStart(calendar, extension->durationMonths(), start), std::nullopt,
                std::nullopt, extension->notes());
            item->appendWarranty(mirror);
        }
    }

    context.save();
    qCInfo(Log::referenceDataMigration(),
        "Reference data migration completed: %ld items processed, %ld manufacturers, %ld brands, %ld categories",
        long(items.size()), long(manufacturers.size()), long(brands.size()), long(categories.size()));
}
