// A brand that items carry, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/Brand.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/WarrantyItem.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of a brand and gives typed access to its items. The accessors pass
// the Items key to the base class and name WarrantyItem as the class to convert to.
const EntityDescriptor& Brand::descriptor()
{
    using namespace SchemaBuilding;
    // WarrantyItem::descriptor is passed as a function and not called, because the item's
    // descriptor names Brand in turn, and a call here could re-enter a static that is still being
    // built.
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

QList<VestaloomSchemaV3::WarrantyItem*> Brand::items() const
{
    return toManyAs<VestaloomSchemaV3::WarrantyItem>(Items);
}

void Brand::setItems(const QList<VestaloomSchemaV3::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV3
