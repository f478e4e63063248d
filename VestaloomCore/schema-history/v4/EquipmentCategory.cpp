// A category of equipment, with its items' expected lifespan, frozen as schema version 4 stored it.
#include "schema-history/v4/EquipmentCategory.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Gives the persistence layer the shape of a category row and connects it to the items filed under
// it through their "categoryEntity" link. That link is separate from the item's own
// categoryRawValue text, which nothing here reads or updates.
const EntityDescriptor& EquipmentCategory::descriptor()
{
    using namespace SchemaBuilding;
    // A new category starts with the symbol "shippingbox" and the colour "#4A90E2", but with no
    // lifespan, as that property is optional and has no default. The lambda can reach the private
    // constructor because it is written inside a member function; std::make_unique could not.
    static const EntityDescriptor d = describeEntity("EquipmentCategory",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("symbol", PropertyType::Text, false, text("shippingbox")),
            attribute("colorHex", PropertyType::Text, false, text("#4A90E2")),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            attribute("expectedLifespanMonths", PropertyType::Integer, true),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "categoryEntity", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new EquipmentCategory(Materialize::FromStore)); });
    return d;
}

EquipmentCategory::EquipmentCategory()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> EquipmentCategory::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void EquipmentCategory::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
