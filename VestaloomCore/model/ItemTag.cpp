// A free, coloured tag.
#include "model/ItemTag.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the tag record and exposes the items that carry it. The descriptor is created on the
// first call and its rows follow the Property enum, through which the accessors reach the values.
// Items can be read and replaced from the tag, although the link belongs to the item's side.
const EntityDescriptor& ItemTag::descriptor()
{
    using namespace SchemaBuilding;
    // The items row passes false and no delete rule, unlike brands, buyers and categories, which
    // pass true with Nullify.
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

ItemTag::ItemTag(const QUuid& id, const QString& name, const QString& colorHex, const QDateTime& createdAt)
    : ItemTag()
{
    setId(id);
    setName(name);
    setColorHex(colorHex);
    setCreatedAt(createdAt);
}

QList<WarrantyItem*> ItemTag::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void ItemTag::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

} // namespace VestaloomSchemaV5
