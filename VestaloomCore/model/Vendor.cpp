// The shop or seller from which items were bought.
#include "model/Vendor.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the seller entity to the persistence layer and builds new sellers on top of that
// description. The description is a function-local static, created on the first call and shared by
// later ones, including those made by the constructors. Its entries follow the order of the
// Property enum, so "items" sits at slot 8, the value of Items. Constructors and link accessors
// then address the record by those slots.
const EntityDescriptor& Vendor::descriptor()
{
    using namespace SchemaBuilding;
    // WarrantyItem::descriptor is handed over as a function pointer, not called: the two entities
    // name each other, and building each inside the other would re-enter an unfinished static.
    static const EntityDescriptor d = describeEntity("Vendor",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("companyName", PropertyType::Text, false, text("")),
            attribute("address", PropertyType::Text, true),
            attribute("contactName", PropertyType::Text, true),
            attribute("phone", PropertyType::Text, true),
            attribute("email", PropertyType::Text, true),
            attribute("notes", PropertyType::Text, true),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            toManyEnd("items", "WarrantyItem", &WarrantyItem::descriptor, "vendorEntity", true, DeleteRule::Nullify),
        },
        [] { return std::unique_ptr<PersistentModel>(new Vendor(Materialize::FromStore)); });
    return d;
}

Vendor::Vendor()
    : PersistentModel(descriptor())
{
}

Vendor::Vendor(const QUuid& id, const QString& companyName, const std::optional<QString>& address,
    const std::optional<QString>& contactName, const std::optional<QString>& phone, const std::optional<QString>& email,
    const std::optional<QString>& notes, const QDateTime& createdAt)
    : Vendor()
{
    // The delegated constructor has already run, so these values replace its defaults; items is
    // not among them.
    setId(id);
    setCompanyName(companyName);
    setAddress(address);
    setContactName(contactName);
    setPhone(phone);
    setEmail(email);
    setNotes(notes);
    setCreatedAt(createdAt);
}

QList<WarrantyItem*> Vendor::items() const
{
    return toManyAs<WarrantyItem>(Items);
}

void Vendor::setItems(const QList<WarrantyItem*>& items)
{
    setToManyFrom(Items, items);
}

} // namespace VestaloomSchemaV5
