// A household item and its links, frozen as schema version 4 stored it.
#include "schema-history/v4/WarrantyItem.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/Brand.h"
#include "schema-history/v4/Buyer.h"
#include "schema-history/v4/DeviceWarranty.h"
#include "schema-history/v4/EquipmentCategory.h"
#include "schema-history/v4/ItemTag.h"
#include "schema-history/v4/Manufacturer.h"
#include "schema-history/v4/SharedWarrantyExtension.h"
#include "schema-history/v4/Vendor.h"
#include "schema-history/v4/WarrantyExtension.h"

namespace VestaloomSchemaV4
{

// Describes the item, the hub of the version 4 schema, and implements its link accessors. Five
// to-one links lead to category, brand, manufacturer, vendor and buyer; four to-many links lead to
// extensions, warranties, tags and shared extensions. Accessors name a link by its Property value,
// and the base class does the lookup. All related headers are included here, so the conversions
// see complete classes, while the item's own header manages with forward declarations.
const EntityDescriptor& WarrantyItem::descriptor()
{
    using namespace SchemaBuilding;
    // An item created without further calls reads 24 months of warranty, currency "EUR", category
    // text "Autre", no alert days and the current instant as purchase date. Cascade on extensions
    // and warranties marks them as owned by the item; tags use Nullify because other items may
    // share them. Names such as Brand also exist as enumerators in this class, yet
    // Brand::descriptor still finds the class, since lookup before :: ignores enumerators.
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
            toManyEnd(
                "extensions", "WarrantyExtension", &WarrantyExtension::descriptor, "item", true, DeleteRule::Cascade),
            toManyEnd("warranties", "DeviceWarranty", &DeviceWarranty::descriptor, "item", true, DeleteRule::Cascade),
            toManyEnd("tags", "ItemTag", &ItemTag::descriptor, "items", true, DeleteRule::Nullify),
            toManyEnd("sharedExtensions", "SharedWarrantyExtension", &SharedWarrantyExtension::descriptor,
                "coveredItems", false),
        },
        [] { return std::unique_ptr<PersistentModel>(new WarrantyItem(Materialize::FromStore)); });
    return d;
}

// The first construction also builds the descriptor, as the call runs before the base class
// constructor.
WarrantyItem::WarrantyItem()
    : PersistentModel(descriptor())
{
}

VestaloomSchemaV4::EquipmentCategory* WarrantyItem::categoryEntity() const
{
    return toOneAs<VestaloomSchemaV4::EquipmentCategory>(CategoryEntity);
}

void WarrantyItem::setCategoryEntity(VestaloomSchemaV4::EquipmentCategory* value)
{
    setToOne(CategoryEntity, value);
}

// Returns the linked brand row, not the brand text kept beside it; the two can differ.
VestaloomSchemaV4::Brand* WarrantyItem::brandEntity() const
{
    return toOneAs<VestaloomSchemaV4::Brand>(BrandEntity);
}

void WarrantyItem::setBrandEntity(VestaloomSchemaV4::Brand* value)
{
    setToOne(BrandEntity, value);
}

VestaloomSchemaV4::Manufacturer* WarrantyItem::manufacturer() const
{
    // The qualified name is the class and the bare Manufacturer is the enumerator, which hides the
    // class inside this scope. Dropping the qualifier would not compile.
    return toOneAs<VestaloomSchemaV4::Manufacturer>(Manufacturer);
}

void WarrantyItem::setManufacturer(VestaloomSchemaV4::Manufacturer* value)
{
    setToOne(Manufacturer, value);
}

VestaloomSchemaV4::Vendor* WarrantyItem::vendorEntity() const
{
    return toOneAs<VestaloomSchemaV4::Vendor>(VendorEntity);
}

// Changes the link alone: the free text from setVendor stays as it was.
void WarrantyItem::setVendorEntity(VestaloomSchemaV4::Vendor* value)
{
    setToOne(VendorEntity, value);
}

VestaloomSchemaV4::Buyer* WarrantyItem::buyer() const
{
    return toOneAs<VestaloomSchemaV4::Buyer>(Buyer);
}

void WarrantyItem::setBuyer(VestaloomSchemaV4::Buyer* value)
{
    setToOne(Buyer, value);
}

QList<VestaloomSchemaV4::WarrantyExtension*> WarrantyItem::extensions() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyExtension>(Extensions);
}

// Extensions belong to one item through their "item" inverse, so an extension cannot be listed by
// two items at once.
void WarrantyItem::setExtensions(const QList<VestaloomSchemaV4::WarrantyExtension*>& value)
{
    setToManyFrom(Extensions, value);
}

QList<VestaloomSchemaV4::DeviceWarranty*> WarrantyItem::warranties() const
{
    return toManyAs<VestaloomSchemaV4::DeviceWarranty>(Warranties);
}

void WarrantyItem::setWarranties(const QList<VestaloomSchemaV4::DeviceWarranty*>& value)
{
    setToManyFrom(Warranties, value);
}

QList<VestaloomSchemaV4::ItemTag*> WarrantyItem::tags() const
{
    return toManyAs<VestaloomSchemaV4::ItemTag>(Tags);
}

// A tag may appear on many items, so putting it in this list does not take it from another item.
void WarrantyItem::setTags(const QList<VestaloomSchemaV4::ItemTag*>& value)
{
    setToManyFrom(Tags, value);
}

// Other end of "coveredItems": one contract can cover several items, and an item can fall under
// several contracts. Such contracts are not under the Cascade rule that applies to the item's own
// extensions.
QList<VestaloomSchemaV4::SharedWarrantyExtension*> WarrantyItem::sharedExtensions() const
{
    return toManyAs<VestaloomSchemaV4::SharedWarrantyExtension>(SharedExtensions);
}

void WarrantyItem::setSharedExtensions(const QList<VestaloomSchemaV4::SharedWarrantyExtension*>& value)
{
    setToManyFrom(SharedExtensions, value);
}

} // namespace VestaloomSchemaV4
