// One warranty of one item, frozen as schema version 4 stored it.
#include "schema-history/v4/DeviceWarranty.h"

#include "model/SchemaBuilding.h"
#include "schema-history/v4/WarrantyItem.h"

namespace VestaloomSchemaV4
{

// Describes a warranty row and implements its link to the owning item; the plain value accessors
// sit in the header. The link's inverse is "warranties" on WarrantyItem, where the Cascade rule is
// declared, so this end names no delete rule.
const EntityDescriptor& DeviceWarranty::descriptor()
{
    using namespace SchemaBuilding;
    // Start and end both default to the current instant, so a new warranty covers practically no
    // time until setEndDate is called. The kind starts as the stored text "Fabricant", which is
    // data and not a label to translate.
    static const EntityDescriptor d = describeEntity("DeviceWarranty",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("kindRawValue", PropertyType::Text, false, text("Fabricant")),
            attribute("providerName", PropertyType::Text, false, text("")),
            attribute("startDate", PropertyType::Instant, false, currentInstant()),
            attribute("endDate", PropertyType::Instant, false, currentInstant()),
            attribute("contractNumber", PropertyType::Text, true),
            attribute("alertLeadDays", PropertyType::Integer, true),
            attribute("notes", PropertyType::Text, true),
            externalData("documentData"),
            attribute("documentFileExtension", PropertyType::Text, true),
            toOneEnd("item", "WarrantyItem", &WarrantyItem::descriptor, "warranties"),
        },
        [] { return std::unique_ptr<PersistentModel>(new DeviceWarranty(Materialize::FromStore)); });
    return d;
}

DeviceWarranty::DeviceWarranty()
    : PersistentModel(descriptor())
{
}

VestaloomSchemaV4::WarrantyItem* DeviceWarranty::item() const
{
    return toOneAs<VestaloomSchemaV4::WarrantyItem>(Item);
}

void DeviceWarranty::setItem(VestaloomSchemaV4::WarrantyItem* value)
{
    setToOne(Item, value);
}

} // namespace VestaloomSchemaV4
