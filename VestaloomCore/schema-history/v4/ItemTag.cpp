// A free label for items, frozen as schema version 4 stored it.
#include "schema-history/v4/ItemTag.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Describes a tag row and implements its side of a many-to-many link: a tag lists its items, and
// each item lists its tags.
const EntityDescriptor& ItemTag::descriptor()
{
    using namespace SchemaBuilding;
    // The two ends of the link are declared differently: this one passes false and no delete rule,
    // while "tags" on WarrantyItem passes true with Nullify. Keep them as a pair.
    static const EntityDescriptor d = describeEntity("ItemTag",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("colorHex", PropertyType::Text, false, text("#6C5CE7")),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "tags", false),
        },
        [] { return std::unique_ptr<PersistentModel>(new ItemTag(Materialize::FromStore)); });
    return d;
}

ItemTag::ItemTag()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> ItemTag::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void ItemTag::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
