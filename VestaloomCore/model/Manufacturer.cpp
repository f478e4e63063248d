// The maker of items, with its after-sales contact.
#include "model/Manufacturer.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the manufacturer record, exposes its items and adds up their cost. The descriptor is
// built on the first call, with rows in the order of the Property enum used by the accessors. The
// total is worked out from the linked items at each call and is not stored.
const EntityDescriptor& Manufacturer::descriptor()
{
    using namespace SchemaBuilding;
    static const EntityDescriptor d = describeEntity("Manufacturer",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("websiteURL", PropertyType::Text, true),
            attribute("supportPhone", PropertyType::Text, true),
            attribute("notes", PropertyType::Text, true),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "manufacturer", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Manufacturer(Materialize::FromStore)); });
    return d;
}

Manufacturer::Manufacturer()
    : PersistentModel(descriptor())
{
}

// The three optional texts are written even when absent, so each ends up exactly as passed.
Manufacturer::Manufacturer(const QUuid& id, const QString& name, const std::optional<QString>& websiteURL,
    const std::optional<QString>& supportPhone, const std::optional<QString>& notes)
    : Manufacturer()
{
    setId(id);
    setName(name);
    setWebsiteURL(websiteURL);
    setSupportPhone(supportPhone);
    setNotes(notes);
}

QList<WarrantyItem*> Manufacturer::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void Manufacturer::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

double Manufacturer::coveredValue() const
{
    // Starts at 0, which is also the result for a maker without items. Amounts are added without
    // conversion: items costing 500 euros and 100 dollars give 600.
    double total = 0;
    for (const WarrantyItem* item : items())
        total += item->totalCost();
    return total;
}

} // namespace VestaloomSchemaV5
