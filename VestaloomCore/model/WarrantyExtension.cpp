// A paid extension bought for one item.
#include "model/WarrantyExtension.h"

#include "model/SchemaBuilding.h"
#include "model/WarrantyItem.h"

namespace VestaloomSchemaV5
{

// Describes the paid extension entity and connects each record to its one item. The description is
// created once and reused by the constructors, and its entry order gives the slots that the
// accessors use. The link is declared from both sides: "item" here names "extensions" as its
// inverse, and the item's descriptor names "item" in return, so renaming one end means changing
// both files.
const EntityDescriptor& WarrantyExtension::descriptor()
{
    using namespace SchemaBuilding;
    // Required entries carry a default, such as 0 months or not renewable, while nullable ones
    // carry none. The item's descriptor is passed as a function and not called, which lets the two
    // entities refer to each other.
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

// Takes no item, so a new extension must be linked through setItem or from the item's side.
WarrantyExtension::WarrantyExtension(const QUuid& id, const QString& provider, const std::optional<double>& cost,
    qint64 durationMonths, const QDateTime& startDate, bool isRenewable,
    const std::optional<qint64>& renewalFrequencyMonths, const std::optional<QDateTime>& nextRenewalDate,
    const std::optional<QString>& notes, const std::optional<QByteArray>& contractData)
    : WarrantyExtension()
{
    // These calls overwrite the defaults that the delegated constructor set up.
    setId(id);
    setProvider(provider);
    setCost(cost);
    setDurationMonths(durationMonths);
    setStartDate(startDate);
    setIsRenewable(isRenewable);
    setRenewalFrequencyMonths(renewalFrequencyMonths);
    setNextRenewalDate(nextRenewalDate);
    setNotes(notes);
    setContractData(contractData);
}

WarrantyItem* WarrantyExtension::item() const
{
    return toOneAs<WarrantyItem>(Item);
}

void WarrantyExtension::setItem(WarrantyItem* item)
{
    // Passes the Item slot, number 10, which is the last entry of the descriptor.
    setToOne(Item, item);
}

} // namespace VestaloomSchemaV5
