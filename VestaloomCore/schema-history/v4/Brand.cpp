// A brand that items carry, frozen as schema version 4 stored it.
#include "schema-history/v4/Brand.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Builds the version 4 description of a brand row on the first call and returns that same object
// from then on, also to the constructor, which hands it to the base class.
const EntityDescriptor& Brand::descriptor()
{
    using namespace SchemaBuilding;
    // WarrantyItem's descriptor is passed as an address, not called: it refers back to Brand, so a
    // call here could re-enter this static while it is still being initialised.
    static const EntityDescriptor d = describeEntity("Brand",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("websiteURL", PropertyType::Text, true),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "brandEntity", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Brand(Materialize::FromStore)); });
    return d;
}

Brand::Brand()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> Brand::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void Brand::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
