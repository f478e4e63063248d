// A paid warranty extension of one item, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/WarrantyExtension.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/WarrantyItem.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of an extension and links it to the one item it extends. The item's
// end of the link is its extensions list, whose Cascade rule deletes an extension together with
// its item.
const EntityDescriptor& WarrantyExtension::descriptor()
{
    using namespace SchemaBuilding;
    // The eleven entries stand in the order of the Property enum, from Id at 0 to Item at 10. The
    // recorded defaults give a duration of 0 months and no renewal, and the renewal frequency and
    // next renewal date have no default.
    static const EntityDescriptor d = describeEntity("WarrantyExtension",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("provider", PropertyType::Text, false, text("")),
            attribute("cost", PropertyType::Double, true),
            attribute("durationMonths", PropertyType::Integer, false, integer(0)),
            attribute("startDate", PropertyType::Instant, false, currentInstant()),
            attribute("isRenewable", PropertyType::Boolean, false, boolean(false)),
            attribute("renewalFrequencyMonths", PropertyType::Integer, true),
            attribute("nextRenewalDate", PropertyType::Instant, true),
            attribute("notes", PropertyType::Text, true),
            externalData("contractData"),
            toOneEnd("item", "WarrantyItem", &WarrantyItem::descriptor, "extensions"),
        },
        [] { return std::unique_ptr<PersistentModel>(new WarrantyExtension(Materialize::FromStore)); });
    return d;
}

WarrantyExtension::WarrantyExtension()
    : PersistentModel(descriptor())
{
}

VestaloomSchemaV3::WarrantyItem* WarrantyExtension::item() const
{
    // Item is the enumerator that keys the link; the template argument is the class to return.
    return toOneAs<VestaloomSchemaV3::WarrantyItem>(Item);
}

void WarrantyExtension::setItem(VestaloomSchemaV3::WarrantyItem* value)
{
    setToOne(Item, value);
}

} // namespace VestaloomSchemaV3
