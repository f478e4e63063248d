// One warranty of one item.
#include "model/DeviceWarranty.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the warranty record and links it to its single item. The descriptor is created on the
// first call, with rows in the order of the Property enum that the accessors use. The kind is kept
// as text and converted on each read, so the store can hold a text that matches no WarrantyKind.
const EntityDescriptor& DeviceWarranty::descriptor()
{
    using namespace SchemaBuilding;
    // The link names "warranties" as its other end on WarrantyItem, so renaming that property
    // means changing this text too.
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

// The item, the document and its file extension are not parameters: a new warranty belongs to no
// item until it is linked, and its document is set separately.
DeviceWarranty::DeviceWarranty(const QUuid& id, WarrantyKind kind, const QString& providerName,
    const QDateTime& startDate, const QDateTime& endDate, const std::optional<QString>& contractNumber,
    const std::optional<qint64>& alertLeadDays, const std::optional<QString>& notes)
    : DeviceWarranty()
{
    setId(id);
    setKind(kind);
    setProviderName(providerName);
    setStartDate(startDate);
    setEndDate(endDate);
    setContractNumber(contractNumber);
    setAlertLeadDays(alertLeadDays);
    setNotes(notes);
}

WarrantyItem* DeviceWarranty::item() const
{
    return toOneAs<WarrantyItem>(Item);
}

void DeviceWarranty::setItem(WarrantyItem* item)
{
    setToOne(Item, item);
}

WarrantyKind DeviceWarranty::kind() const
{
    // The fallback is not written back. Calling setKind(kind()) on an unknown text would replace
    // it with the raw value of manufacturer, and the original text would be lost.
    return fromRawValue<WarrantyKind>(kindRawValue()).value_or(WarrantyKind::manufacturer);
}

} // namespace VestaloomSchemaV5
