// A manufacturer with its after-sales data, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/Manufacturer.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/WarrantyItem.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of a manufacturer and gives typed access to its items. Website, phone
// and notes are optional and carry no default, whereas id and name must have a value and so are
// given one.
const EntityDescriptor& Manufacturer::descriptor()
{
    using namespace SchemaBuilding;
    // The names in quotes have to agree across classes: items names manufacturer as its inverse
    // here, and the item's manufacturer names items. The C++ compiler does not compare these
    // strings.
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

QList<VestaloomSchemaV3::WarrantyItem*> Manufacturer::items() const
{
    return toManyAs<VestaloomSchemaV3::WarrantyItem>(Items);
}

void Manufacturer::setItems(const QList<VestaloomSchemaV3::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV3
