// A warranty contract covering several items, frozen as schema versions 1 to 3 stored it.
#include "schema-history/v3/SharedWarrantyExtension.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v3/WarrantyItem.h"

namespace VestaloomSchemaV3
{

// Describes the stored shape of a contract that covers several items and gives typed access to
// those items. The link is many-to-many: coveredItems here and sharedExtensions on the item are
// both lists, and each names the other as its inverse. Under the Nullify rule, deleting a contract
// leaves its items in place.
const EntityDescriptor& SharedWarrantyExtension::descriptor()
{
    using namespace SchemaBuilding;
    // startDate and endDate both default to the current instant, so a contract has no useful
    // length until endDate is set.
    static const EntityDescriptor d = describeEntity("SharedWarrantyExtension",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("contractName", PropertyType::Text, false, text("")),
            attribute("providerName", PropertyType::Text, false, text("")),
            attribute("startDate", PropertyType::Instant, false, currentInstant()),
            attribute("endDate", PropertyType::Instant, false, currentInstant()),
            attribute("cost", PropertyType::Double, true),
            attribute("notes", PropertyType::Text, true),
            externalData("documentData"),
            attribute("documentFileExtension", PropertyType::Text, true),
            toManyEnd("coveredItems", "WarrantyItem", &WarrantyItem::descriptor, "sharedExtensions", true,
                DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new SharedWarrantyExtension(Materialize::FromStore)); });
    return d;
}

SharedWarrantyExtension::SharedWarrantyExtension()
    : PersistentModel(descriptor())
{
}

QList<VestaloomSchemaV3::WarrantyItem*> SharedWarrantyExtension::coveredItems() const
{
    // An item in this list may also stand in another contract's list, because its own end of the
    // link is a list as well.
    return toManyAs<VestaloomSchemaV3::WarrantyItem>(CoveredItems);
}

void SharedWarrantyExtension::setCoveredItems(const QList<VestaloomSchemaV3::WarrantyItem*>& value)
{
    setToManyFrom(CoveredItems, value);
}

} // namespace VestaloomSchemaV3
