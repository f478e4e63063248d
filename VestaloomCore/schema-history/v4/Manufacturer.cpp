// A manufacturer with its after-sales data, frozen as schema version 4 stored it.
#include "schema-history/v4/Manufacturer.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Describes a manufacturer row and implements its items link, whose inverse is "manufacturer" on
// WarrantyItem. Only the id and the name are required; website, phone and notes may be absent.
// Unlike a brand or a vendor, it records no creation instant.
const EntityDescriptor& Manufacturer::descriptor()
{
    using namespace SchemaBuilding;
    // The inverse is given as a string, so the compiler cannot notice a mismatch: it has to equal
    // the property name in WarrantyItem's descriptor exactly.
    static const EntityDescriptor d = describeEntity("Manufacturer",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("websiteURL", PropertyType::Text, true),
            attribute("supportPhone", PropertyType::Text, true),
            attribute("notes", PropertyType::Text, true),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "manufacturer", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Manufacturer(Materialize::FromStore)); });
    return d;
}

Manufacturer::Manufacturer()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> Manufacturer::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void Manufacturer::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
