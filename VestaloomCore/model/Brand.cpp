// A brand under which items are sold.
#include "model/Brand.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the brand record to the persistence layer and turns its link to items into typed
// lists. The descriptor is built once, on the first call, and each constructor ends up handing it
// to PersistentModel. Its rows follow the order of the Property enum, whose values the accessors
// pass to the base class, so the two must change together.
const EntityDescriptor& Brand::descriptor()
{
    using namespace SchemaBuilding;
    // WarrantyItem::descriptor is passed by address and not called here, so building this static
    // does not itself start building the other.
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

Brand::Brand(const QUuid& id, const QString& name, const std::optional<QString>& websiteURL, const QDateTime& createdAt)
    : Brand()
{
    setId(id);
    setName(name);
    setWebsiteURL(websiteURL);
    setCreatedAt(createdAt);
}

QList<WarrantyItem*> Brand::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void Brand::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

} // namespace VestaloomSchemaV5
