// A shop or seller where items were bought, frozen as schema version 4 stored it.
#include "schema-history/v4/Vendor.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Describes a vendor row and implements its items link. The inverse on the item is "vendorEntity",
// not "vendor", which is a free text property there and takes no part in the link.
const EntityDescriptor& Vendor::descriptor()
{
    using namespace SchemaBuilding;
    // Company name is the one required contact field and starts empty; the other contact fields
    // are optional and start without a value. Nullify, in contrast to the Cascade on an item's
    // warranties, declares that items outlive a deleted vendor and just lose the link.
    static const EntityDescriptor d = describeEntity("Vendor",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("companyName", PropertyType::Text, false, text("")),
            attribute("address", PropertyType::Text, true),
            attribute("contactName", PropertyType::Text, true),
            attribute("phone", PropertyType::Text, true),
            attribute("email", PropertyType::Text, true),
            attribute("notes", PropertyType::Text, true),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "vendorEntity", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Vendor(Materialize::FromStore)); });
    return d;
}

Vendor::Vendor()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> Vendor::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void Vendor::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
