// A household item and its links, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/WarrantyItem.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/Brand.h"
#include "schema-history/v3/Buyer.h"
#include "schema-history/v3/DeviceWarranty.h"
#include "schema-history/v3/EquipmentCategory.h"
#include "schema-history/v3/ItemTag.h"
#include "schema-history/v3/Manufacturer.h"
#include "schema-history/v3/SharedWarrantyExtension.h"
#include "schema-history/v3/Vendor.h"
#include "schema-history/v3/WarrantyExtension.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of an item, the entity that the other frozen classes link to, and
// gives typed access to its links. descriptor() lists attributes and links with their defaults,
// inverses and delete rules, and both constructors hand it to the base class. Each link accessor
// passes on a Property key, and each getter also names the class to convert to. The five single
// links are read as a pointer, the four multiple ones as a QList of pointers.
const EntityDescriptor& WarrantyItem::descriptor()
{
    using namespace SchemaBuilding;
    // The 26 entries follow the Property enum one for one: title is second here and Title is 1.
    // The other classes' descriptor functions are passed uncalled, since Brand and others refer
    // back to this one, which is still being built at this point. Brand before :: means the class
    // although an enumerator bears the same name, as C++ ignores enumerators in that position.
    // Deleting an item deletes its extensions and warranties (Cascade) but only unlinks its tags
    // (Nullify).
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

// The recorded defaults give a new item the category Autre, 24 months of warranty, the currency
// EUR and an empty list of alert days; price, receipt and serial number have none.
WarrantyItem::WarrantyItem()
    : PersistentModel(descriptor())
{
}

VestaloomSchemaV3::EquipmentCategory* WarrantyItem::categoryEntity() const
{
    return toOneAs<VestaloomSchemaV3::EquipmentCategory>(CategoryEntity);
}

void WarrantyItem::setCategoryEntity(VestaloomSchemaV3::EquipmentCategory* value)
{
    setToOne(CategoryEntity, value);
}

VestaloomSchemaV3::Brand* WarrantyItem::brandEntity() const
{
    // The template argument must be qualified: inside this class plain Brand is the enumerator for
    // the text attribute, not the class.
    return toOneAs<VestaloomSchemaV3::Brand>(BrandEntity);
}

void WarrantyItem::setBrandEntity(VestaloomSchemaV3::Brand* value)
{
    // Writes the link under its own key; the brand text is stored under Brand and needs
    // setBrand().
    setToOne(BrandEntity, value);
}

VestaloomSchemaV3::Manufacturer* WarrantyItem::manufacturer() const
{
    // One name with two meanings: the qualified one is the class to return, the plain one is the
    // enumerator with the value 6.
    return toOneAs<VestaloomSchemaV3::Manufacturer>(Manufacturer);
}

void WarrantyItem::setManufacturer(VestaloomSchemaV3::Manufacturer* value)
{
    setToOne(Manufacturer, value);
}

VestaloomSchemaV3::Vendor* WarrantyItem::vendorEntity() const
{
    return toOneAs<VestaloomSchemaV3::Vendor>(VendorEntity);
}

void WarrantyItem::setVendorEntity(VestaloomSchemaV3::Vendor* value)
{
    // The key is VendorEntity, not Vendor, which belongs to the optional vendor text.
    setToOne(VendorEntity, value);
}

VestaloomSchemaV3::Buyer* WarrantyItem::buyer() const
{
    return toOneAs<VestaloomSchemaV3::Buyer>(Buyer);
}

void WarrantyItem::setBuyer(VestaloomSchemaV3::Buyer* value)
{
    setToOne(Buyer, value);
}

QList<VestaloomSchemaV3::WarrantyExtension*> WarrantyItem::extensions() const
{
    // The other end is the extension's item, a single link, so an extension belongs to at most one
    // item.
    return toManyAs<VestaloomSchemaV3::WarrantyExtension>(Extensions);
}

void WarrantyItem::setExtensions(const QList<VestaloomSchemaV3::WarrantyExtension*>& value)
{
    setToManyFrom(Extensions, value);
}

QList<VestaloomSchemaV3::DeviceWarranty*> WarrantyItem::warranties() const
{
    return toManyAs<VestaloomSchemaV3::DeviceWarranty>(Warranties);
}

void WarrantyItem::setWarranties(const QList<VestaloomSchemaV3::DeviceWarranty*>& value)
{
    setToManyFrom(Warranties, value);
}

QList<VestaloomSchemaV3::ItemTag*> WarrantyItem::tags() const
{
    return toManyAs<VestaloomSchemaV3::ItemTag>(Tags);
}

void WarrantyItem::setTags(const QList<VestaloomSchemaV3::ItemTag*>& value)
{
    setToManyFrom(Tags, value);
}

QList<VestaloomSchemaV3::SharedWarrantyExtension*> WarrantyItem::sharedExtensions() const
{
    // The descriptor entry for this list passes false and no delete rule; true and Nullify stand
    // at the other end, in coveredItems of SharedWarrantyExtension.
    return toManyAs<VestaloomSchemaV3::SharedWarrantyExtension>(SharedExtensions);
}

void WarrantyItem::setSharedExtensions(const QList<VestaloomSchemaV3::SharedWarrantyExtension*>& value)
{
    setToManyFrom(SharedExtensions, value);
}

} // namespace VestaloomSchemaV3
