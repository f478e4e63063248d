// A household record book written as schema versions 1 to 4 stored it, and its checks after migration.
#include "schema-history/LegacyDataset.h"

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
#include "persistence/ModelContainer.h"
#include "schema-history/LegacyStoreWriter.h"
#include "schema-history/v3/Brand.h"
#include "schema-history/v3/Buyer.h"
#include "schema-history/v3/DeviceWarranty.h"
#include "schema-history/v3/EquipmentCategory.h"
#include "schema-history/v3/ItemTag.h"
#include "schema-history/v3/Manufacturer.h"
#include "schema-history/v3/SharedWarrantyExtension.h"
#include "schema-history/v3/Vendor.h"
#include "schema-history/v3/WarrantyExtension.h"
#include "schema-history/v3/WarrantyItem.h"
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
#include "support/ModelPrinting.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace LegacyDataset
{

namespace
{

// The frozen classes of one version, for writing the same content with either set.
struct FrozenV3 {
    using Manufacturer = VestaloomSchemaV3::Manufacturer;
    using Brand = VestaloomSchemaV3::Brand;
    using Vendor = VestaloomSchemaV3::Vendor;
    using Buyer = VestaloomSchemaV3::Buyer;
    using EquipmentCategory = VestaloomSchemaV3::EquipmentCategory;
    using ItemTag = VestaloomSchemaV3::ItemTag;
    using WarrantyItem = VestaloomSchemaV3::WarrantyItem;
    using WarrantyExtension = VestaloomSchemaV3::WarrantyExtension;
    using DeviceWarranty = VestaloomSchemaV3::DeviceWarranty;
    using SharedWarrantyExtension = VestaloomSchemaV3::SharedWarrantyExtension;
    // Read by writeFrozen at compile time: the version 3 category has no lifespan, so the call
    // that sets it must not be compiled for this set.
    static constexpr bool hasLifespan = false;
};

// Offers the same alias names as FrozenV3. writeFrozen reaches its classes through these names
// alone, so an alias it uses has to exist in both sets.
struct FrozenV4 {
    using Manufacturer = VestaloomSchemaV4::Manufacturer;
    using Brand = VestaloomSchemaV4::Brand;
    using Vendor = VestaloomSchemaV4::Vendor;
    using Buyer = VestaloomSchemaV4::Buyer;
    using EquipmentCategory = VestaloomSchemaV4::EquipmentCategory;
    using ItemTag = VestaloomSchemaV4::ItemTag;
    using WarrantyItem = VestaloomSchemaV4::WarrantyItem;
    using WarrantyExtension = VestaloomSchemaV4::WarrantyExtension;
    using DeviceWarranty = VestaloomSchemaV4::DeviceWarranty;
    using SharedWarrantyExtension = VestaloomSchemaV4::SharedWarrantyExtension;
    static constexpr bool hasLifespan = true;
};

// Malformed text gives a null id without an error. Two mistyped constants would then share that
// null id, and lookups by id would find the wrong number of rows.
QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// Instants with milliseconds, so a rounding to seconds would show.
QDateTime at(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

// A given size and seed produce the same bytes on every run, so the checks can compare against the
// constant that was written. The buffer starts uninitialised and the loop fills each byte with a
// value from 0 to 255.
QByteArray bytes(int size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (char& c : out)
        c = char(rng.bounded(256));
    return out;
}

// The ids are fixed so that the checks after migration can find each row again. The leading digits
// group them by entity, such as 0A for categories and 1A for items, and the last digit numbers the
// rows within a group.
const QUuid kitchenId = uuid("{0A000000-0000-4000-8000-000000000001}");
const QUuid workshopId = uuid("{0A000000-0000-4000-8000-000000000002}");
const QUuid brandId = uuid("{0B000000-0000-4000-8000-000000000001}");
const QUuid makerId = uuid("{0C000000-0000-4000-8000-000000000001}");
const QUuid buyerId = uuid("{0D000000-0000-4000-8000-000000000001}");
const QUuid garageTagId = uuid("{0E000000-0000-4000-8000-000000000001}");
const QUuid giftTagId = uuid("{0E000000-0000-4000-8000-000000000002}");
// Because of this, vendors cannot be looked up with only(), which insists on a single match.
const QUuid vendorId = uuid("{0F000000-0000-4000-8000-000000000001}"); // held by both vendors
const QUuid linkedItemId = uuid("{1A000000-0000-4000-8000-000000000001}");
const QUuid bareItemId = uuid("{1A000000-0000-4000-8000-000000000002}");
const QUuid receiptItemId = uuid("{1A000000-0000-4000-8000-000000000003}");
const QUuid factoryWarrantyId = uuid("{1B000000-0000-4000-8000-000000000001}");
const QUuid houseWarrantyId = uuid("{1B000000-0000-4000-8000-000000000002}");
const QUuid extensionId = uuid("{1C000000-0000-4000-8000-000000000001}");
const QUuid contractId = uuid("{1D000000-0000-4000-8000-000000000001}");
const QUuid repairCaseId = uuid("{2A000000-0000-4000-8000-000000000001}");
const QUuid firstEventId = uuid("{2B000000-0000-4000-8000-000000000001}");
const QUuid secondEventId = uuid("{2B000000-0000-4000-8000-000000000002}");
const QUuid savedFilterId = uuid("{3A000000-0000-4000-8000-000000000001}");

// Each document has its own seed and size, from 4096 bytes up to 1 MiB (1048576 bytes), so a
// document attached to the wrong row shows up in its digest.
const QByteArray receipt = bytes(1024 * 1024, 1);
const QByteArray warrantyDocument = bytes(20000, 2);
const QByteArray extensionContract = bytes(65536, 3);
const QByteArray sharedDocument = bytes(4096, 4);

// Fills the context with the rows that all four versions have in common. Rows come before the ones
// that link to them, and nothing is saved here: writeStore saves once everything is in place.
// Values left unset on purpose are checked later as defaults or as absent.
template <class F> void writeFrozen(ModelContext& context)
{
    auto* kitchen = context.create<typename F::EquipmentCategory>();
    kitchen->setId(kitchenId);
    kitchen->setName(QStringLiteral("Cuisine"));
    kitchen->setSymbol(QStringLiteral("fork.knife"));
    kitchen->setColorHex(QStringLiteral("#E67E22"));
    // The creation dates differ by one millisecond from row to row, so a swap between rows is
    // noticed as well as a loss of precision.
    kitchen->setCreatedAt(at(1500000000001));
    // Symbol and colour are left alone here. The checks expect the defaults of the frozen class,
    // "shippingbox" and "#4A90E2", to have been stored and carried along.
    auto* workshop = context.create<typename F::EquipmentCategory>();
    workshop->setId(workshopId);
    workshop->setName(QStringLiteral("Atelier"));
    workshop->setCreatedAt(at(1500000000002));
    // The branch is discarded at compile time for version 3. An ordinary if would still need the
    // setter to exist there.
    if constexpr (F::hasLifespan)
        workshop->setExpectedLifespanMonths(60);

    auto* brand = context.create<typename F::Brand>();
    brand->setId(brandId);
    brand->setName(QStringLiteral("Bosch"));
    // Deliberately not a web address: the field is text and must come through without being parsed
    // or dropped.
    brand->setWebsiteURL(QStringLiteral("pas une adresse"));
    brand->setCreatedAt(at(1500000000003));

    // No creation date is set, since the version 3 class does not declare one. The website is left
    // out too and must stay absent.
    auto* maker = context.create<typename F::Manufacturer>();
    maker->setId(makerId);
    maker->setName(QStringLiteral("BSH Électroménager"));
    maker->setSupportPhone(QStringLiteral("+33 1 40 10 11 00"));
    maker->setNotes(QStringLiteral("SAV à Saint-Ouen"));

    auto* buyer = context.create<typename F::Buyer>();
    buyer->setId(buyerId);
    buyer->setFirstName(QStringLiteral("Camille"));
    buyer->setLastName(QStringLiteral("Durand"));
    buyer->setAddress(QStringLiteral("12 rue des Lilas, 69003 Lyon"));
    buyer->setCreatedAt(at(1500000000004));

    auto* garage = context.create<typename F::ItemTag>();
    garage->setId(garageTagId);
    garage->setName(QStringLiteral("Garage"));
    garage->setColorHex(QStringLiteral("#112233"));
    garage->setCreatedAt(at(1500000000005));
    auto* gift = context.create<typename F::ItemTag>();
    gift->setId(giftTagId);
    gift->setName(QStringLiteral("Cadeau"));
    // A null string goes into a property that is not optional. The checks expect it back as an
    // empty string that is not null.
    gift->setColorHex(QString());
    gift->setCreatedAt(at(1500000000006));

    auto* shop = context.create<typename F::Vendor>();
    shop->setId(vendorId);
    shop->setCompanyName(QStringLiteral("Darty Lyon"));
    shop->setAddress(QStringLiteral("Centre commercial Part-Dieu"));
    shop->setContactName(QStringLiteral("M. Martin"));
    shop->setPhone(QStringLiteral("04 72 00 00 00"));
    shop->setEmail(QStringLiteral("lyon@exemple.fr"));
    shop->setNotes(QStringLiteral("Carte fidélité"));
    shop->setCreatedAt(at(1500000000007));
    // A second vendor with the same id. Migration must neither merge the two nor move links from
    // one to the other, so this one has other values and no items.
    auto* twin = context.create<typename F::Vendor>();
    twin->setId(vendorId);
    twin->setCompanyName(QStringLiteral("Darty Lyon (doublon)"));
    twin->setCreatedAt(at(1500000000008));

    // The item on which the links meet: category, brand, manufacturer, vendor, buyer and two tags
    // are set here, while the warranties, the extension and the shared contract attach themselves
    // further down.
    auto* linked = context.create<typename F::WarrantyItem>();
    linked->setId(linkedItemId);
    linked->setTitle(QStringLiteral("Lave-linge"));
    linked->setCategoryRawValue(QStringLiteral("Gros électroménager inconnu"));
    // The brand exists twice, as this text and as the linked row below. The vendor likewise has
    // the text "Darty" beside the row "Darty Lyon". Both forms must survive independently.
    linked->setBrand(QStringLiteral("Bosch"));
    linked->setCategoryEntity(kitchen);
    linked->setBrandEntity(brand);
    linked->setManufacturer(maker);
    linked->setVendorEntity(shop);
    linked->setBuyer(buyer);
    linked->setModelNumber(QStringLiteral("WAN28K40FF"));
    linked->setSerialNumber(QStringLiteral("FD9903-1234"));
    linked->setPurchaseDate(at(1600000000123));
    linked->setWarrantyDurationMonths(36);
    linked->setPurchasePrice(649.99);
    linked->setCurrency(QStringLiteral("CHF"));
    linked->setVendor(QStringLiteral("Darty"));
    linked->setNotes(QStringLiteral("Livré et installé"));
    // Out of order, with a zero and a repeated 7, so sorting, filtering or removing duplicates
    // along the way would change the list.
    linked->setAlertLeadDays({ 30, 0, 7, 7 });
    linked->setIsSampleData(true);
    // The order matters, as the checks expect garage before gift.
    linked->setTags({ garage, gift });

    auto* factory = context.create<typename F::DeviceWarranty>();
    factory->setId(factoryWarrantyId);
    factory->setKindRawValue(QStringLiteral("Fabricant"));
    factory->setProviderName(QStringLiteral("Bosch"));
    factory->setStartDate(at(1600000000123));
    factory->setEndDate(at(1663072000456));
    factory->setContractNumber(QStringLiteral("GF-2020-17"));
    // Zero days is a value of its own. The other warranty leaves this unset, and the checks tell
    // the two apart.
    factory->setAlertLeadDays(0);
    factory->setNotes(QStringLiteral("Pièces et main-d’œuvre"));
    factory->setDocumentData(warrantyDocument);
    factory->setDocumentFileExtension(QStringLiteral("pdf"));
    // The link is set from the warranty's side. The item's list of warranties is filled as its
    // inverse, in the order factory, then house.
    factory->setItem(linked);
    auto* house = context.create<typename F::DeviceWarranty>();
    house->setId(houseWarrantyId);
    house->setKindRawValue(QStringLiteral("Garantie maison"));
    // The null string again, here for a provider name that is expected back as "".
    house->setProviderName(QString());
    house->setStartDate(at(1600000000789));
    house->setEndDate(at(1700000000789));
    house->setItem(linked);

    auto* extension = context.create<typename F::WarrantyExtension>();
    extension->setId(extensionId);
    extension->setProvider(QStringLiteral("Darty Max"));
    extension->setCost(79.9);
    extension->setDurationMonths(24);
    // Begins at the very millisecond the factory warranty ends, 1663072000456.
    extension->setStartDate(at(1663072000456));
    extension->setIsRenewable(true);
    extension->setRenewalFrequencyMonths(12);
    // With 999 milliseconds, cutting to seconds loses almost a whole second and rounding moves the
    // date into the next one.
    extension->setNextRenewalDate(at(1694608000999));
    extension->setNotes(QStringLiteral("Renouvelée chaque année"));
    extension->setContractData(extensionContract);
    extension->setItem(linked);

    // Has only a title and a purchase date beyond its id, so its remaining properties show what
    // the defaults and empty links become after migration.
    auto* bare = context.create<typename F::WarrantyItem>();
    bare->setId(bareItemId);
    bare->setTitle(QStringLiteral("Bouilloire"));
    bare->setPurchaseDate(at(1610000000000));

    auto* withReceipt = context.create<typename F::WarrantyItem>();
    withReceipt->setId(receiptItemId);
    withReceipt->setTitle(QStringLiteral("Téléviseur"));
    withReceipt->setPurchaseDate(at(1620000000321));
    // The largest document of the set, on an item other than the linked one, whose own receipt
    // must remain absent.
    withReceipt->setReceiptData(receipt);
    withReceipt->setReceiptFileExtension(QStringLiteral("jpg"));
    withReceipt->setReceiptOCRText(QStringLiteral("TOTAL 899,00 €"));

    auto* contract = context.create<typename F::SharedWarrantyExtension>();
    contract->setId(contractId);
    contract->setContractName(QStringLiteral("Pack sérénité"));
    contract->setProviderName(QStringLiteral("Assureur du foyer"));
    contract->setStartDate(at(1600000000000));
    contract->setEndDate(at(1760000000000));
    contract->setCost(120.5);
    contract->setNotes(QStringLiteral("Couvre deux appareils"));
    contract->setDocumentData(sharedDocument);
    contract->setDocumentFileExtension(QStringLiteral("png"));
    // A link with many rows on both sides, set from the contract. Both items must exist by now,
    // and each is later checked to list the contract in return.
    contract->setCoveredItems({ linked, withReceipt });
}

// Uses the current classes even for an older store; only the ten frozen entities have a class per
// version.
void writeRepairCase(ModelContext& context)
{
    auto* repair = context.create<RepairCase>();
    repair->setId(repairCaseId);
    // Refers to the item by its id value and not through a relationship, so the reference has to
    // survive as plain data.
    repair->setItemID(linkedItemId);
    repair->setKindRawValue(QStringLiteral("Réparation"));
    repair->setStatusRawValue(QStringLiteral("En cours"));
    repair->setSummary(QStringLiteral("Fuite au hublot"));
    repair->setProviderName(QStringLiteral("SAV Bosch"));
    repair->setOpenedAt(at(1650000000111));
    // Equals the time of the second event below, as the opening time equals that of the first.
    repair->setUpdatedAt(at(1650000000222));
    repair->setCost(89.0);
    // Both entries of a braced list must have one type. std::tuple turns the literals into const
    // char*, so texts of different lengths would still fit.
    for (const auto& [id, status, when] : { std::tuple { firstEventId, "Signalé", 1650000000111LL },
             std::tuple { secondEventId, "En cours", 1650000000222LL } }) {
        auto* event = context.create<RepairCaseEvent>();
        event->setId(id);
        event->setRepairCaseID(repairCaseId);
        // The status is a plain char literal with an accent in it, so it has to be decoded as
        // UTF-8.
        event->setStatusRawValue(QString::fromUtf8(status));
        event->setOccurredAt(at(when));
    }
}

void writeSavedFilter(ModelContext& context)
{
    auto* filter = context.create<SavedItemFilter>();
    filter->setId(savedFilterId);
    filter->setName(QStringLiteral("Garage offert"));
    filter->setSearchText(QStringLiteral("perceuse"));
    // Tags are held as a list of ids, not as links, and are expected back in this order.
    filter->setTagIDs({ garageTagId, giftTagId });
    // Status, category and sort order stay unset. The checks expect the first two to be absent and
    // the sort to hold its default, "expirationAscending".
    filter->setExpirationWindowDays(30);
    filter->setCreatedAt(at(1660000000001));
    filter->setUpdatedAt(at(1660000000002));
}

// Fetches the one row with this id. A wrong count is first recorded with the entity and id, then
// thrown, because callers use the pointer at once and a fatal ASSERT cannot be used in a function
// that returns a value. The exception ends the calling test.
template <class T> T* only(ModelContext& context, const QUuid& id)
{
    const QList<T*> found = context.fetch<T>(FetchDescriptor<T> { [&](const T& o) { return o.id() == id; }, {}, {} });
    EXPECT_EQ(found.size(), 1) << T::descriptor().name.toStdString() << " " << id.toString().toStdString();
    if (found.size() != 1)
        throw std::runtime_error("missing row");
    return found.first();
}

// Sorted, so comparisons do not depend on the order in which rows are fetched. Items with equal
// titles remain as separate entries.
QStringList titles(const QList<WarrantyItem*>& items)
{
    QStringList out;
    for (const WarrantyItem* item : items)
        out << item->title();
    out.sort();
    return out;
}

} // namespace

// Turns a document into a short text, so a failed comparison prints a size and a hash in place of
// up to a megabyte of bytes. Equal sizes with different hashes point to altered content.
std::string digest(const std::optional<QByteArray>& data)
{
    // Absent and empty stay distinct: an empty document would read "0 bytes" followed by its hash.
    if (!data)
        return "absent";
    return std::to_string(data->size()) + " bytes, sha256 "
        + QCryptographicHash::hash(*data, QCryptographicHash::Sha256).toHex().toStdString();
}

// Writes a complete store of the given version, from 1 to 4, at the path. The container goes out
// of scope on return, so the caller can then open the file with a migrating container.
void writeStore(int version, const QString& path)
{
    auto container = LegacyStoreWriter::open(QVersionNumber(version, 0, 0), path);
    ModelContext& context = *container->mainContext();
    // Versions 1 to 3 share the version 3 classes for these ten entities; version 4 has its own
    // set.
    if (version == 4)
        writeFrozen<FrozenV4>(context);
    else
        writeFrozen<FrozenV3>(context);
    // The additions build up: version 1 gets neither, version 2 the repair case, versions 3 and 4
    // both the repair case and the saved filter.
    if (version >= 2)
        writeRepairCase(context);
    if (version >= 3)
        writeSavedFilter(context);
    context.save();
}

// Checks a migrated store against what writeStore put in. The version is the one the store was
// written at, not the one it has now, and decides which later rows and values are expected.
void expectMigratedContent(ModelContext& context, int version)
{
    // Counts come first because the lookups by id below would not notice an extra row with an id
    // of its own. A version 1 store must show 0 repair cases, 0 events and 0 filters; a version 3
    // store 1, 2 and 1.
    EXPECT_EQ(context.fetchCount<EquipmentCategory>(), 2);
    EXPECT_EQ(context.fetchCount<Brand>(), 1);
    EXPECT_EQ(context.fetchCount<Manufacturer>(), 1);
    EXPECT_EQ(context.fetchCount<Buyer>(), 1);
    EXPECT_EQ(context.fetchCount<ItemTag>(), 2);
    EXPECT_EQ(context.fetchCount<Vendor>(), 2);
    EXPECT_EQ(context.fetchCount<WarrantyItem>(), 3);
    EXPECT_EQ(context.fetchCount<DeviceWarranty>(), 2);
    EXPECT_EQ(context.fetchCount<WarrantyExtension>(), 1);
    EXPECT_EQ(context.fetchCount<SharedWarrantyExtension>(), 1);
    EXPECT_EQ(context.fetchCount<RepairCase>(), version >= 2 ? 1 : 0);
    EXPECT_EQ(context.fetchCount<RepairCaseEvent>(), version >= 2 ? 2 : 0);
    EXPECT_EQ(context.fetchCount<SavedItemFilter>(), version >= 3 ? 1 : 0);

    // Reference rows.
    auto* kitchen = only<EquipmentCategory>(context, kitchenId);
    EXPECT_EQ(kitchen->name(), "Cuisine");
    EXPECT_EQ(kitchen->symbol(), "fork.knife");
    EXPECT_EQ(kitchen->colorHex(), "#E67E22");
    EXPECT_EQ(kitchen->createdAt(), at(1500000000001));
    // Absent even in a version 4 store, since the lifespan was set on the workshop alone.
    EXPECT_EQ(kitchen->expectedLifespanMonths(), std::nullopt);
    auto* workshop = only<EquipmentCategory>(context, workshopId);
    EXPECT_EQ(workshop->name(), "Atelier");
    // The default was stored when the row was written, so it is checked as old data and not as
    // something migration supplied.
    EXPECT_EQ(workshop->symbol(), "shippingbox");
    EXPECT_EQ(workshop->colorHex(), "#4A90E2");
    // The lifespan column arrives empty with version 4; a version 4 store keeps its value.
    EXPECT_EQ(workshop->expectedLifespanMonths(), version == 4 ? std::optional<qint64>(60) : std::nullopt);
    EXPECT_TRUE(workshop->items().isEmpty());

    auto* brand = only<Brand>(context, brandId);
    EXPECT_EQ(brand->name(), "Bosch");
    EXPECT_EQ(brand->websiteURL(), QStringLiteral("pas une adresse"));
    EXPECT_EQ(brand->createdAt(), at(1500000000003));

    auto* maker = only<Manufacturer>(context, makerId);
    EXPECT_EQ(maker->name(), "BSH Électroménager");
    EXPECT_EQ(maker->websiteURL(), std::nullopt);
    EXPECT_EQ(maker->supportPhone(), QStringLiteral("+33 1 40 10 11 00"));
    EXPECT_EQ(maker->notes(), QStringLiteral("SAV à Saint-Ouen"));

    auto* buyer = only<Buyer>(context, buyerId);
    EXPECT_EQ(buyer->firstName(), "Camille");
    EXPECT_EQ(buyer->lastName(), "Durand");
    EXPECT_EQ(buyer->address(), QStringLiteral("12 rue des Lilas, 69003 Lyon"));
    EXPECT_EQ(buyer->createdAt(), at(1500000000004));

    auto* garage = only<ItemTag>(context, garageTagId);
    EXPECT_EQ(garage->name(), "Garage");
    EXPECT_EQ(garage->colorHex(), "#112233");
    EXPECT_EQ(garage->createdAt(), at(1500000000005));
    auto* gift = only<ItemTag>(context, giftTagId);
    EXPECT_EQ(gift->name(), "Cadeau");
    EXPECT_EQ(gift->colorHex(), "");
    // Needed beside the comparison, which a null string would also pass.
    EXPECT_FALSE(gift->colorHex().isNull());

    // Both vendors with the one id are still there, each with its own values.
    const QList<Vendor*> vendors
        = context.fetch<Vendor>(FetchDescriptor<Vendor> { [](const Vendor& v) { return v.id() == vendorId; }, {}, {} });
    // A fatal failure returns from this function only; the calling test goes on after it.
    ASSERT_EQ(vendors.size(), 2);
    // The two cannot be told apart by id and their order is not relied on, so the name decides. If
    // neither has the expected name, the name check below fails.
    Vendor* shop = vendors[0]->companyName() == "Darty Lyon" ? vendors[0] : vendors[1];
    Vendor* twin = shop == vendors[0] ? vendors[1] : vendors[0];
    EXPECT_EQ(shop->companyName(), "Darty Lyon");
    EXPECT_EQ(shop->address(), QStringLiteral("Centre commercial Part-Dieu"));
    EXPECT_EQ(shop->contactName(), QStringLiteral("M. Martin"));
    EXPECT_EQ(shop->phone(), QStringLiteral("04 72 00 00 00"));
    EXPECT_EQ(shop->email(), QStringLiteral("lyon@exemple.fr"));
    EXPECT_EQ(shop->notes(), QStringLiteral("Carte fidélité"));
    EXPECT_EQ(shop->createdAt(), at(1500000000007));
    EXPECT_EQ(twin->companyName(), "Darty Lyon (doublon)");
    EXPECT_EQ(twin->address(), std::nullopt);
    EXPECT_EQ(twin->email(), std::nullopt);
    EXPECT_EQ(twin->createdAt(), at(1500000000008));
    // Both vendors have the id of the linked one. A link rebuilt from that id could end up here,
    // so this list must be empty while the other holds the item.
    EXPECT_TRUE(twin->items().isEmpty());

    // The linked item: every value, and every link from its side.
    auto* linked = only<WarrantyItem>(context, linkedItemId);
    EXPECT_EQ(linked->title(), "Lave-linge");
    EXPECT_EQ(linked->categoryRawValue(), "Gros électroménager inconnu");
    EXPECT_EQ(linked->brand(), "Bosch");
    // Links are compared by pointer, which works because both sides were fetched from the same
    // context. The row must be the very one found by id, not one with equal values.
    EXPECT_EQ(linked->categoryEntity(), kitchen);
    EXPECT_EQ(linked->brandEntity(), brand);
    EXPECT_EQ(linked->manufacturer(), maker);
    EXPECT_EQ(linked->vendorEntity(), shop);
    EXPECT_EQ(linked->buyer(), buyer);
    EXPECT_EQ(linked->modelNumber(), QStringLiteral("WAN28K40FF"));
    EXPECT_EQ(linked->serialNumber(), QStringLiteral("FD9903-1234"));
    EXPECT_EQ(linked->purchaseDate(), at(1600000000123));
    EXPECT_EQ(linked->warrantyDurationMonths(), 36);
    // Compared exactly, without tolerance: the price must come through as the same double that was
    // written.
    EXPECT_EQ(linked->purchasePrice(), 649.99);
    EXPECT_EQ(linked->currency(), "CHF");
    EXPECT_EQ(linked->vendor(), QStringLiteral("Darty"));
    EXPECT_EQ(linked->notes(), QStringLiteral("Livré et installé"));
    EXPECT_EQ(digest(linked->receiptData()), "absent");
    EXPECT_EQ(linked->alertLeadDays(), (QList<qint64> { 30, 0, 7, 7 }));
    EXPECT_TRUE(linked->isSampleData());
    EXPECT_EQ(linked->tags(), (QList<ItemTag*> { garage, gift }));
    // Only the count for now. The contract is fetched further down, and the link is compared with
    // it there.
    EXPECT_EQ(linked->sharedExtensions().size(), 1);

    // ... and from the other side.
    EXPECT_EQ(kitchen->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(brand->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(maker->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(shop->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(buyer->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(garage->items(), QList<WarrantyItem*> { linked });
    EXPECT_EQ(gift->items(), QList<WarrantyItem*> { linked });

    auto* factory = only<DeviceWarranty>(context, factoryWarrantyId);
    EXPECT_EQ(factory->kindRawValue(), "Fabricant");
    // The stored text "Fabricant" must still map to a known kind, so the check covers its meaning
    // as well as its spelling.
    EXPECT_EQ(factory->kind(), WarrantyKind::manufacturer);
    EXPECT_EQ(factory->providerName(), "Bosch");
    EXPECT_EQ(factory->startDate(), at(1600000000123));
    EXPECT_EQ(factory->endDate(), at(1663072000456));
    EXPECT_EQ(factory->contractNumber(), QStringLiteral("GF-2020-17"));
    // Zero must not have become absent; the house warranty below covers the opposite case.
    EXPECT_EQ(factory->alertLeadDays(), std::optional<qint64>(0));
    EXPECT_EQ(factory->notes(), QStringLiteral("Pièces et main-d’œuvre"));
    EXPECT_EQ(digest(factory->documentData()), digest(warrantyDocument));
    EXPECT_EQ(factory->documentFileExtension(), QStringLiteral("pdf"));
    EXPECT_EQ(factory->item(), linked);
    auto* house = only<DeviceWarranty>(context, houseWarrantyId);
    EXPECT_EQ(house->kindRawValue(), "Garantie maison");
    EXPECT_EQ(house->providerName(), "");
    EXPECT_EQ(house->startDate(), at(1600000000789));
    EXPECT_EQ(house->endDate(), at(1700000000789));
    EXPECT_EQ(house->contractNumber(), std::nullopt);
    EXPECT_EQ(house->alertLeadDays(), std::nullopt);
    EXPECT_EQ(digest(house->documentData()), "absent");
    EXPECT_EQ(house->item(), linked);
    // Both links were set from the warranties, so this list shows that the inverse side and its
    // order were stored too.
    EXPECT_EQ(linked->warranties(), (QList<DeviceWarranty*> { factory, house }));

    auto* extension = only<WarrantyExtension>(context, extensionId);
    EXPECT_EQ(extension->provider(), "Darty Max");
    EXPECT_EQ(extension->cost(), 79.9);
    EXPECT_EQ(extension->durationMonths(), 24);
    EXPECT_EQ(extension->startDate(), at(1663072000456));
    EXPECT_TRUE(extension->isRenewable());
    EXPECT_EQ(extension->renewalFrequencyMonths(), std::optional<qint64>(12));
    EXPECT_EQ(extension->nextRenewalDate(), at(1694608000999));
    EXPECT_EQ(extension->notes(), QStringLiteral("Renouvelée chaque année"));
    EXPECT_EQ(digest(extension->contractData()), digest(extensionContract));
    EXPECT_EQ(extension->item(), linked);
    EXPECT_EQ(linked->extensions(), QList<WarrantyExtension*> { extension });

    // The bare item: nothing but its title and date, an empty brand and no vendor.
    auto* bare = only<WarrantyItem>(context, bareItemId);
    EXPECT_EQ(bare->title(), "Bouilloire");
    // From here on come values the writer did not set: defaults stored with the row, then absent
    // values and empty links. Migration must not invent any of them.
    EXPECT_EQ(bare->categoryRawValue(), "Autre");
    EXPECT_EQ(bare->brand(), "");
    EXPECT_FALSE(bare->brand().isNull());
    EXPECT_EQ(bare->vendor(), std::nullopt);
    EXPECT_EQ(bare->purchaseDate(), at(1610000000000));
    EXPECT_EQ(bare->warrantyDurationMonths(), 24);
    EXPECT_EQ(bare->currency(), "EUR");
    EXPECT_EQ(bare->purchasePrice(), std::nullopt);
    EXPECT_EQ(bare->alertLeadDays(), QList<qint64> {});
    EXPECT_FALSE(bare->isSampleData());
    EXPECT_EQ(bare->categoryEntity(), nullptr);
    EXPECT_EQ(bare->brandEntity(), nullptr);
    EXPECT_EQ(bare->manufacturer(), nullptr);
    EXPECT_EQ(bare->vendorEntity(), nullptr);
    EXPECT_EQ(bare->buyer(), nullptr);
    EXPECT_TRUE(bare->tags().isEmpty());
    EXPECT_TRUE(bare->warranties().isEmpty());
    EXPECT_TRUE(bare->extensions().isEmpty());
    EXPECT_TRUE(bare->sharedExtensions().isEmpty());

    auto* withReceipt = only<WarrantyItem>(context, receiptItemId);
    EXPECT_EQ(withReceipt->title(), "Téléviseur");
    EXPECT_EQ(withReceipt->purchaseDate(), at(1620000000321));
    // The expected digest is computed from the same seeded bytes that were written, so the full 1
    // MiB is covered by one short comparison.
    EXPECT_EQ(digest(withReceipt->receiptData()), digest(receipt));
    EXPECT_EQ(withReceipt->receiptFileExtension(), QStringLiteral("jpg"));
    EXPECT_EQ(withReceipt->receiptOCRText(), QStringLiteral("TOTAL 899,00 €"));

    auto* contract = only<SharedWarrantyExtension>(context, contractId);
    EXPECT_EQ(contract->contractName(), "Pack sérénité");
    EXPECT_EQ(contract->providerName(), "Assureur du foyer");
    EXPECT_EQ(contract->startDate(), at(1600000000000));
    EXPECT_EQ(contract->endDate(), at(1760000000000));
    EXPECT_EQ(contract->cost(), 120.5);
    EXPECT_EQ(contract->notes(), QStringLiteral("Couvre deux appareils"));
    EXPECT_EQ(digest(contract->documentData()), digest(sharedDocument));
    EXPECT_EQ(contract->documentFileExtension(), QStringLiteral("png"));
    // Checked from the contract first, then from both items, as either end of the shared link
    // could be lost on its own.
    EXPECT_EQ(contract->coveredItems(), (QList<WarrantyItem*> { linked, withReceipt }));
    EXPECT_EQ(linked->sharedExtensions(), QList<SharedWarrantyExtension*> { contract });
    EXPECT_EQ(withReceipt->sharedExtensions(), QList<SharedWarrantyExtension*> { contract });

    // What the last stage adds to every item.
    for (WarrantyItem* item : context.fetch<WarrantyItem>()) {
        SCOPED_TRACE(item->title().toStdString());
        // A required property added to existing rows needs a value, and every item gets "Actif".
        // The other four are optional and stay absent.
        EXPECT_EQ(item->lifecycleRawValue(), "Actif");
        EXPECT_EQ(item->repairabilityRawValue(), std::nullopt);
        EXPECT_EQ(item->replacementValue(), std::nullopt);
        EXPECT_EQ(item->lifecycleDate(), std::nullopt);
        EXPECT_EQ(item->resalePrice(), std::nullopt);
    }

    // Guarded because a version 1 store has no such rows, and only() would throw there.
    if (version >= 2) {
        auto* repair = only<RepairCase>(context, repairCaseId);
        // The id still names the linked item, although no relationship ties the two rows together.
        EXPECT_EQ(repair->itemID(), linkedItemId);
        EXPECT_EQ(repair->kindRawValue(), "Réparation");
        EXPECT_EQ(repair->statusRawValue(), "En cours");
        EXPECT_EQ(repair->summary(), "Fuite au hublot");
        EXPECT_EQ(repair->providerName(), QStringLiteral("SAV Bosch"));
        EXPECT_EQ(repair->referenceNumber(), std::nullopt);
        EXPECT_EQ(repair->openedAt(), at(1650000000111));
        EXPECT_EQ(repair->updatedAt(), at(1650000000222));
        EXPECT_EQ(repair->closedAt(), std::nullopt);
        EXPECT_EQ(repair->cost(), 89.0);
        auto* first = only<RepairCaseEvent>(context, firstEventId);
        EXPECT_EQ(first->repairCaseID(), repairCaseId);
        EXPECT_EQ(first->statusRawValue(), "Signalé");
        EXPECT_EQ(first->occurredAt(), at(1650000000111));
        EXPECT_EQ(first->note(), std::nullopt);
        auto* second = only<RepairCaseEvent>(context, secondEventId);
        EXPECT_EQ(second->repairCaseID(), repairCaseId);
        EXPECT_EQ(second->statusRawValue(), "En cours");
        EXPECT_EQ(second->occurredAt(), at(1650000000222));
    }
    // Saved filters exist from version 3 on, so older stores skip this part.
    if (version >= 3) {
        auto* filter = only<SavedItemFilter>(context, savedFilterId);
        EXPECT_EQ(filter->name(), "Garage offert");
        EXPECT_EQ(filter->searchText(), "perceuse");
        EXPECT_EQ(filter->tagIDs(), (QList<QUuid> { garageTagId, giftTagId }));
        EXPECT_EQ(filter->statusRawValue(), std::nullopt);
        EXPECT_EQ(filter->categoryID(), std::nullopt);
        EXPECT_EQ(filter->expirationWindowDays(), std::optional<qint64>(30));
        // The writer left the sort order alone, so this is the default stored with the row.
        EXPECT_EQ(filter->sortRawValue(), "expirationAscending");
        EXPECT_EQ(filter->createdAt(), at(1660000000001));
        EXPECT_EQ(filter->updatedAt(), at(1660000000002));
    }
}

// Deletes the linked item and follows what goes with it and what stays. It alters and saves the
// store, so it has to run after expectMigratedContent, which expects all three items.
void expectDeleteRulesAfterMigration(ModelContainer& container)
{
    ModelContext& context = *container.mainContext();
    // The rows are fetched before the removal so that the same objects can show the effect
    // afterwards. The pointer to the removed item is not used again.
    auto* linked = only<WarrantyItem>(context, linkedItemId);
    auto* garage = only<ItemTag>(context, garageTagId);
    auto* contract = only<SharedWarrantyExtension>(context, contractId);
    auto* kitchen = only<EquipmentCategory>(context, kitchenId);
    context.remove(linked);
    // Both warranties and the extension go with their item, and the counts must show it before
    // anything is saved.
    EXPECT_EQ(context.fetchCount<DeviceWarranty>(), 0);
    EXPECT_EQ(context.fetchCount<WarrantyExtension>(), 0);
    EXPECT_TRUE(garage->items().isEmpty());
    // The contract covered two items and survives with the other one. Removing an item takes it
    // out of the shared list without deleting the contract.
    EXPECT_EQ(titles(contract->coveredItems()), QStringList { "Téléviseur" });
    EXPECT_TRUE(kitchen->items().isEmpty());
    context.save();

    // A new context reads what was saved. The checks above would also pass if the deletion had
    // taken effect only in the memory of the first context.
    auto fresh = container.newContext();
    EXPECT_EQ(titles(fresh->fetch<WarrantyItem>()), (QStringList { "Bouilloire", "Téléviseur" }));
    EXPECT_EQ(fresh->fetchCount<DeviceWarranty>(), 0);
    EXPECT_EQ(fresh->fetchCount<WarrantyExtension>(), 0);
    EXPECT_EQ(fresh->fetchCount<ItemTag>(), 2);
    for (ItemTag* tag : fresh->fetch<ItemTag>())
        EXPECT_TRUE(tag->items().isEmpty());
    // Rows the item merely pointed to must all remain: 2 categories, 1 brand, 1 manufacturer, 2
    // vendors and 1 buyer, the same counts as before the removal.
    EXPECT_EQ(fresh->fetchCount<EquipmentCategory>(), 2);
    EXPECT_EQ(fresh->fetchCount<Brand>(), 1);
    EXPECT_EQ(fresh->fetchCount<Manufacturer>(), 1);
    EXPECT_EQ(fresh->fetchCount<Vendor>(), 2);
    EXPECT_EQ(fresh->fetchCount<Buyer>(), 1);
    auto* keptContract = only<SharedWarrantyExtension>(*fresh, contractId);
    EXPECT_EQ(titles(keptContract->coveredItems()), QStringList { "Téléviseur" });
    // The deletion also removed rows with documents of their own, so the documents of the
    // surviving contract and item are compared once more.
    EXPECT_EQ(digest(keptContract->documentData()), digest(sharedDocument));
    EXPECT_EQ(digest(only<WarrantyItem>(*fresh, receiptItemId)->receiptData()), digest(receipt));
}

} // namespace LegacyDataset
