// A person who bought items, frozen as schema version 4 stored it.
#include "schema-history/v4/Buyer.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Supplies the stored shape of a buyer and the accessors for its items, the other end of
// WarrantyItem's "buyer" link. Both name parts are required and start as empty text, while the
// address may be absent.
const EntityDescriptor& Buyer::descriptor()
{
    using namespace SchemaBuilding;
    // The entries run in the order of the Property enum, from Id to Items. Accessors pass just the
    // enum value, so the two orders have to agree.
    static const EntityDescriptor d = describeEntity("Buyer",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("firstName", PropertyType::Text, false, text("")),
            attribute("lastName", PropertyType::Text, false, text("")),
            attribute("address", PropertyType::Text, true),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "buyer", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Buyer(Materialize::FromStore)); });
    return d;
}

Buyer::Buyer()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV4::WarrantyItem*> Buyer::items() const
{
    return toManyAs<VestaloomSchemaV4::WarrantyItem>(Items);
}

void Buyer::setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value)
{
    setToManyFrom(Items, value);
}

} // namespace VestaloomSchemaV4
