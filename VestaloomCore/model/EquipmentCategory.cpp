// A user's category of equipment.
#include "model/EquipmentCategory.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the equipment category record and exposes the items linked to it. The descriptor is
// made once, on the first call, and carries the defaults for the symbol and the colour. Its rows
// must stay in the order of the Property enum, since the accessors find values through it.
const EntityDescriptor& EquipmentCategory::descriptor()
{
    using namespace SchemaBuilding;
    // The factory uses new because std::make_unique could not reach the private Materialize
    // constructor, while a lambda inside a member function can.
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

// Passing no lifespan stores an absent value, which stays distinct from a lifespan of 0 months.
EquipmentCategory::EquipmentCategory(const QUuid& id, const QString& name, const QString& symbol,
    const QString& colorHex, const QDateTime& createdAt, const std::optional<qint64>& expectedLifespanMonths)
    : EquipmentCategory()
{
    setId(id);
    setName(name);
    setSymbol(symbol);
    setColorHex(colorHex);
    setCreatedAt(createdAt);
    setExpectedLifespanMonths(expectedLifespanMonths);
}

// Defined here because the typed conversion uses WarrantyItem, which the header only
// forward-declares.
QList<WarrantyItem*> EquipmentCategory::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void EquipmentCategory::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

} // namespace VestaloomSchemaV5
