// The inventory item: descriptor, initialisers and links.
#include "model/WarrantyItem.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SchemaBuilding.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"

namespace VestaloomSchemaV5
{

// Describes the inventory item, the hub that the other entities link to, and implements its
// constructors and link accessors. The description is built once and shared, and its 31 entries
// follow the Property enum, so each accessor reaches its data by slot number. Links to a single
// reference row go through toOneAs and setToOne; lists go through the to-many helpers. Both kinds
// name their inverse property, which must match the name used in the other entity's descriptor.
// Derived values are not computed here.
const EntityDescriptor& WarrantyItem::descriptor()
{
    using namespace SchemaBuilding;
    // Related descriptors are passed as functions because these entities refer back to the item;
    // calling them here could re-enter this static while it is still being built. Delete rules
    // differ by link: Cascade makes extensions and device warranties go with the item, while
    // Nullify on tags leaves the tags in place. The defaults "Autre" and "Actif" are stored texts
    // that category() and lifecycle() interpret, so they have to agree with the raw values of
    // those enumerations.
    static const EntityDescriptor d = describeEntity("WarrantyItem",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("title", PropertyType::Text, false, text("")),
            attribute("categoryRawValue", PropertyType::Text, false, text("Autre")),
            attribute("brand", PropertyType::Text, false, text("")),
            toOneEnd("categoryEntity", "EquipmentCategory", &EquipmentCategory::descriptor, "items"),
            toOneEnd("brandEntity", "Brand", &Brand::descriptor, "items"),
            toOneEnd("manufacturer", "Manufacturer", &Manufacturer::descriptor, "items"),
            toOneEnd("vendorEntity", "Vendor", &Vendor::descriptor, "items"),
            toOneEnd("buyer", "Buyer", &Buyer::descriptor, "items"),
            attribute("modelNumber", PropertyType::Text, true),
            attribute("serialNumber", PropertyType::Text, true),
            attribute("purchaseDate", PropertyType::Instant, false, currentInstant()),
            attribute("warrantyDurationMonths", PropertyType::Integer, false, integer(24)),
            attribute("purchasePrice", PropertyType::Double, true),
            attribute("currency", PropertyType::Text, false, text("EUR")),
            attribute("vendor", PropertyType::Text, true),
            attribute("notes", PropertyType::Text, true),
            externalData("receiptData"),
            attribute("receiptFileExtension", PropertyType::Text, true),
            attribute("receiptOCRText", PropertyType::Text, true),
            attribute("alertLeadDays", PropertyType::IntegerList, false, emptyIntegerList()),
            attribute("isSampleData", PropertyType::Boolean, false, boolean(false)),
            attribute("repairabilityRawValue", PropertyType::Text, true),
            attribute("replacementValue", PropertyType::Double, true),
            attribute("lifecycleRawValue", PropertyType::Text, false, text("Actif")),
            attribute("lifecycleDate", PropertyType::Instant, true),
            attribute("resalePrice", PropertyType::Double, true),
            toManyEnd(
                "extensions", "WarrantyExtension", &WarrantyExtension::descriptor, "item", true, DeleteRule::Cascade),
            toManyEnd("warranties", "DeviceWarranty", &DeviceWarranty::descriptor, "item", true, DeleteRule::Cascade),
            toManyEnd("tags", "ItemTag", &ItemTag::descriptor, "items", true, DeleteRule::Nullify),
            toManyEnd("sharedExtensions", "SharedWarrantyExtension", &SharedWarrantyExtension::descriptor,
                "coveredItems", false),
        },
        [] { return std::unique_ptr<PersistentModel>(new WarrantyItem(Materialize::FromStore)); });
    // Returned by reference to the static, so callers may keep its address for the life of the
    // program.
    return d;
}

WarrantyItem::WarrantyItem()
    : PersistentModel(descriptor())
{
}

// Covers 18 of the 31 properties. Among the links only manufacturer can be given; category, brand,
// seller and buyer rows, and the four lists, are set separately.
WarrantyItem::WarrantyItem(const QUuid& id, const QString& title, ItemCategory category, const QString& brand,
    VestaloomSchemaV5::Manufacturer* manufacturer, const std::optional<QString>& modelNumber,
    const std::optional<QString>& serialNumber, const QDateTime& purchaseDate, qint64 warrantyDurationMonths,
    const std::optional<double>& purchasePrice, const QString& currency, const std::optional<QString>& vendor,
    const std::optional<QString>& notes, const std::optional<QByteArray>& receiptData,
    const std::optional<QString>& receiptFileExtension, const std::optional<QString>& receiptOCRText,
    const QList<qint64>& alertLeadDays, bool isSampleData)
    : WarrantyItem()
{
    // The delegated constructor has finished by now, so each setter replaces a default, for
    // example 24 months or "EUR".
    setId(id);
    setTitle(title);
    // Stores the raw text of the category and leaves categoryEntity unset.
    setCategory(category);
    // Writes the free text in slot 3, not the brandEntity link in slot 5.
    setBrand(brand);
    // May be null, which leaves the item without a manufacturer row.
    setManufacturer(manufacturer);
    setModelNumber(modelNumber);
    setSerialNumber(serialNumber);
    setPurchaseDate(purchaseDate);
    setWarrantyDurationMonths(warrantyDurationMonths);
    setPurchasePrice(purchasePrice);
    setCurrency(currency);
    // Sets the seller's free text; vendorEntity is a different slot and is not touched.
    setVendor(vendor);
    setNotes(notes);
    setReceiptData(receiptData);
    setReceiptFileExtension(receiptFileExtension);
    setReceiptOCRText(receiptOCRText);
    // An empty list means that no reminders are wanted, which is also the default.
    setAlertLeadDays(alertLeadDays);
    setIsSampleData(isSampleData);
}

VestaloomSchemaV5::EquipmentCategory* WarrantyItem::categoryEntity() const
{
    return toOneAs<VestaloomSchemaV5::EquipmentCategory>(CategoryEntity);
}

void WarrantyItem::setCategoryEntity(VestaloomSchemaV5::EquipmentCategory* value)
{
    // Changes the link only: categoryRawValue keeps its text, so the two can name different
    // categories.
    setToOne(CategoryEntity, value);
}

VestaloomSchemaV5::Brand* WarrantyItem::brandEntity() const
{
    // The template argument is the class and the function argument is the slot. The class needs
    // its namespace because related names such as Brand are enumerators inside WarrantyItem.
    return toOneAs<VestaloomSchemaV5::Brand>(BrandEntity);
}

void WarrantyItem::setBrandEntity(VestaloomSchemaV5::Brand* value)
{
    setToOne(BrandEntity, value);
}

VestaloomSchemaV5::Manufacturer* WarrantyItem::manufacturer() const
{
    // Here both meanings of one name meet: the qualified Manufacturer is the class, the bare one
    // is slot 6.
    return toOneAs<VestaloomSchemaV5::Manufacturer>(Manufacturer);
}

void WarrantyItem::setManufacturer(VestaloomSchemaV5::Manufacturer* value)
{
    setToOne(Manufacturer, value);
}

VestaloomSchemaV5::Vendor* WarrantyItem::vendorEntity() const
{
    // Reads slot 7, the row; the enumerator Vendor is slot 15 and holds text, so the two must not
    // be swapped.
    return toOneAs<VestaloomSchemaV5::Vendor>(VendorEntity);
}

void WarrantyItem::setVendorEntity(VestaloomSchemaV5::Vendor* value)
{
    // The free-text vendor is left as it was.
    setToOne(VendorEntity, value);
}

VestaloomSchemaV5::Buyer* WarrantyItem::buyer() const
{
    // The bare Buyer is slot 8, while the qualified name is the linked class.
    return toOneAs<VestaloomSchemaV5::Buyer>(Buyer);
}

void WarrantyItem::setBuyer(VestaloomSchemaV5::Buyer* value)
{
    setToOne(Buyer, value);
}

QList<VestaloomSchemaV5::WarrantyExtension*> WarrantyItem::extensions() const
{
    // Gives typed pointers to the linked records, so a caller does not cast from PersistentModel
    // itself.
    return toManyAs<VestaloomSchemaV5::WarrantyExtension>(Extensions);
}

void WarrantyItem::setExtensions(const QList<VestaloomSchemaV5::WarrantyExtension*>& value)
{
    // Replaces the whole list; use appendExtension or removeExtension to change one entry.
    setToManyFrom(Extensions, value);
}

void WarrantyItem::appendExtension(VestaloomSchemaV5::WarrantyExtension* extension)
{
    appendToMany(Extensions, extension);
}

void WarrantyItem::removeExtension(VestaloomSchemaV5::WarrantyExtension* extension)
{
    // Edits the link. The Cascade rule in the descriptor concerns a different event, the deletion
    // of the item itself.
    removeFromToMany(Extensions, extension);
}

QList<VestaloomSchemaV5::DeviceWarranty*> WarrantyItem::warranties() const
{
    return toManyAs<VestaloomSchemaV5::DeviceWarranty>(Warranties);
}

void WarrantyItem::setWarranties(const QList<VestaloomSchemaV5::DeviceWarranty*>& value)
{
    // Like setExtensions, this takes the complete new list, so an entry left out is no longer
    // linked.
    setToManyFrom(Warranties, value);
}

void WarrantyItem::appendWarranty(VestaloomSchemaV5::DeviceWarranty* warranty)
{
    // The inverse is "item", a to-one end, so a device warranty belongs to at most one item at a
    // time.
    appendToMany(Warranties, warranty);
}

void WarrantyItem::removeWarranty(VestaloomSchemaV5::DeviceWarranty* warranty)
{
    removeFromToMany(Warranties, warranty);
}

QList<VestaloomSchemaV5::ItemTag*> WarrantyItem::tags() const
{
    return toManyAs<VestaloomSchemaV5::ItemTag>(Tags);
}

void WarrantyItem::setTags(const QList<VestaloomSchemaV5::ItemTag*>& value)
{
    // Tags are many-to-many: the inverse is a list too, so the same tag can sit on several items.
    setToManyFrom(Tags, value);
}

void WarrantyItem::appendTag(VestaloomSchemaV5::ItemTag* tag)
{
    appendToMany(Tags, tag);
}

void WarrantyItem::removeTag(VestaloomSchemaV5::ItemTag* tag)
{
    // Takes the tag off this item; its links to other items are separate entries.
    removeFromToMany(Tags, tag);
}

QList<VestaloomSchemaV5::SharedWarrantyExtension*> WarrantyItem::sharedExtensions() const
{
    // Reads the item's side of the link whose other end is coveredItems on the contract.
    return toManyAs<VestaloomSchemaV5::SharedWarrantyExtension>(SharedExtensions);
}

void WarrantyItem::setSharedExtensions(const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& value)
{
    // Replaces this item's contracts. The contracts themselves are shared, so other items may
    // still be covered by one that is dropped here.
    setToManyFrom(SharedExtensions, value);
}

void WarrantyItem::appendSharedExtension(VestaloomSchemaV5::SharedWarrantyExtension* contract)
{
    // Gives the same link as appendCoveredItem on the contract, so calling one of the two is
    // enough.
    appendToMany(SharedExtensions, contract);
}

void WarrantyItem::removeSharedExtension(VestaloomSchemaV5::SharedWarrantyExtension* contract)
{
    // Ends the cover for this item alone and is the counterpart of removeCoveredItem.
    removeFromToMany(SharedExtensions, contract);
}

} // namespace VestaloomSchemaV5
