// A person of the household who bought items.
#include "model/Buyer.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

#include <QStringList>

namespace VestaloomSchemaV5
{

// Describes the buyer record, converts its link to items and builds the name to show. The
// descriptor is a local static made on the first call and shared by all buyers. Its rows keep the
// order of the Property enum, because the accessors address values through that enum.
const EntityDescriptor& Buyer::descriptor()
{
    using namespace SchemaBuilding;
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

// Delegating first gives the setters a fully constructed base to write to. The items are not a
// parameter and are linked through setItems().
Buyer::Buyer(const QUuid& id, const QString& firstName, const QString& lastName, const std::optional<QString>& address,
    const QDateTime& createdAt)
    : Buyer()
{
    setId(id);
    setFirstName(firstName);
    setLastName(lastName);
    setAddress(address);
    setCreatedAt(createdAt);
}

QList<WarrantyItem*> Buyer::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void Buyer::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

QString Buyer::displayName() const
{
    // Collecting the non-empty parts before joining avoids a stray space: "Ana" and "" give "Ana",
    // "Ana" and "Roy" give "Ana Roy", and two empty names give an empty text.
    QStringList parts;
    for (const QString& part : { firstName(), lastName() })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QLatin1Char(' '));
}

} // namespace VestaloomSchemaV5
