// A category of equipment, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/EquipmentCategory.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/WarrantyItem.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of an equipment category and gives typed access to its items. The
// recorded defaults are an empty name, the symbol shippingbox and the colour #4A90E2.
const EntityDescriptor& EquipmentCategory::descriptor()
{
    using namespace SchemaBuilding;
    // Built on the first call and shared by all later ones, so each call returns the same object
    // and its address can be kept in a schema's list.
    static const EntityDescriptor d = describeEntity("EquipmentCategory",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("symbol", PropertyType::Text, false, text("shippingbox")),
            attribute("colorHex", PropertyType::Text, false, text("#4A90E2")),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "categoryEntity", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new EquipmentCategory(Materialize::FromStore)); });
    return d;
}

EquipmentCategory::EquipmentCategory()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV3::WarrantyItem*> EquipmentCategory::items() const
{
    // The other end of this link is the item's categoryEntity, a single link, so an item has at
    // most one category.
    return toManyAs<VestaloomSchemaV3::WarrantyItem>(Items);
}

void EquipmentCategory::setItems(const QList<VestaloomSchemaV3::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV3
