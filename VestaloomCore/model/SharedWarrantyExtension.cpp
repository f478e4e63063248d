// One contract that covers several items at once.
#include "model/SharedWarrantyExtension.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes a shared warranty contract to the store and links it to the items it covers. Plain
// attributes are set by the constructor, while the covered items go through the inherited to-many
// helpers under the CoveredItems property, as WarrantyItem pointers.
const EntityDescriptor& SharedWarrantyExtension::descriptor()
{
    using namespace SchemaBuilding;
    // The "coveredItems" end is the declared one, so it carries the relationship's metadata and
    // delete rule; with nullify, deleting a contract unlinks its items instead of deleting them.
    // Its inverse name, "sharedExtensions", must match the property on WarrantyItem. toManyEnd()
    // receives the address of WarrantyItem::descriptor and stores it without calling it.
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

SharedWarrantyExtension::SharedWarrantyExtension(const QUuid& id, const QString& contractName,
    const QString& providerName, const QDateTime& startDate, const QDateTime& endDate,
    const std::optional<double>& cost, const std::optional<QString>& notes)
    : SharedWarrantyExtension()
{
    // The document, its file extension and the covered items are not constructor arguments; a
    // caller sets them afterwards.
    setId(id);
    setContractName(contractName);
    setProviderName(providerName);
    setStartDate(startDate);
    setEndDate(endDate);
    setCost(cost);
    setNotes(notes);
}

QList<WarrantyItem*> SharedWarrantyExtension::coveredItems() const
{
    return toManyAs<WarrantyItem>(CoveredItems);
}

void SharedWarrantyExtension::setCoveredItems(const QList<WarrantyItem*>& items)
{
    // Takes the whole list of items, whereas appendCoveredItem() and removeCoveredItem() each deal
    // with a single one.
    setToManyFrom(CoveredItems, items);
}

void SharedWarrantyExtension::appendCoveredItem(WarrantyItem* item)
{
    appendToMany(CoveredItems, item);
}

void SharedWarrantyExtension::removeCoveredItem(WarrantyItem* item)
{
    removeFromToMany(CoveredItems, item);
}

} // namespace VestaloomSchemaV5
