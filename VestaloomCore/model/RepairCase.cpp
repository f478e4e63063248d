// A repair, warranty claim or insurance claim on an item.
#include "model/RepairCase.h"

#include "model/SchemaBuilding.h"

// Defines the stored form of a repair case and the typed reading of its two enumerated texts.
// descriptor() lists the attributes with their recorded defaults and a factory for rows read from
// the store, and the constructors hand that description to PersistentModel. Kind and status are
// held as French text, so kind() and status() convert on each call and the full constructor writes
// them through the matching typed setters.
const EntityDescriptor& RepairCase::descriptor()
{
    using namespace SchemaBuilding;
    // Built on the first call and shared afterwards. The defaults "Réparation" and "Signalé"
    // repeat the raw values of RepairCaseKind::repair and RepairCaseStatus::reported, so they must
    // change together with those tables. The factory uses plain new because std::make_unique could
    // not reach the private constructor.
    static const EntityDescriptor d = describeEntity("RepairCase",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("itemID", PropertyType::Uuid, false, newUuid()),
            attribute("kindRawValue", PropertyType::Text, false, text("Réparation")),
            attribute("statusRawValue", PropertyType::Text, false, text("Signalé")),
            attribute("summary", PropertyType::Text, false, text("")),
            attribute("providerName", PropertyType::Text, true),
            attribute("referenceNumber", PropertyType::Text, true),
            attribute("openedAt", PropertyType::Instant, false, currentInstant()),
            attribute("updatedAt", PropertyType::Instant, false, currentInstant()),
            attribute("closedAt", PropertyType::Instant, true),
            attribute("cost", PropertyType::Double, true),
            attribute("currency", PropertyType::Text, false, text("EUR")),
            attribute("notes", PropertyType::Text, true),
        },
        [] { return std::unique_ptr<PersistentModel>(new RepairCase(Materialize::FromStore)); });
    return d;
}

RepairCase::RepairCase()
    : PersistentModel(descriptor())
{
}

RepairCase::RepairCase(const QUuid& id, const QUuid& itemID, RepairCaseKind kind, RepairCaseStatus status,
    const QString& summary, const std::optional<QString>& providerName, const std::optional<QString>& referenceNumber,
    const QDateTime& openedAt, const QDateTime& updatedAt, const std::optional<QDateTime>& closedAt,
    const std::optional<double>& cost, const QString& currency, const std::optional<QString>& notes)
    : RepairCase()
{
    // The delegated default constructor has already run here, so these calls replace the value of
    // every attribute, the identifier included.
    setId(id);
    setItemID(itemID);
    setKind(kind);
    setStatus(status);
    setSummary(summary);
    setProviderName(providerName);
    setReferenceNumber(referenceNumber);
    setOpenedAt(openedAt);
    setUpdatedAt(updatedAt);
    setClosedAt(closedAt);
    setCost(cost);
    setCurrency(currency);
    setNotes(notes);
}

RepairCaseKind RepairCase::kind() const
{
    return fromRawValue<RepairCaseKind>(kindRawValue()).value_or(RepairCaseKind::repair);
}

RepairCaseStatus RepairCase::status() const
{
    return fromRawValue<RepairCaseStatus>(statusRawValue()).value_or(RepairCaseStatus::reported);
}
