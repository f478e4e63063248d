// One dated step in the history of a repair case.
#include "model/RepairCaseEvent.h"

#include "model/SchemaBuilding.h"

// Describes a history step to the store and converts its status text. descriptor() is built once
// and serves the constructors; the step keeps its own copy of the status, so writing one here
// leaves the status of the repair case as it was.
const EntityDescriptor& RepairCaseEvent::descriptor()
{
    using namespace SchemaBuilding;
    static const EntityDescriptor d = describeEntity("RepairCaseEvent",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("repairCaseID", PropertyType::Uuid, false, newUuid()),
            attribute("statusRawValue", PropertyType::Text, false, text("Signalé")),
            attribute("occurredAt", PropertyType::Instant, false, currentInstant()),
            attribute("note", PropertyType::Text, true),
        },
        [] { return std::unique_ptr<PersistentModel>(new RepairCaseEvent(Materialize::FromStore)); });
    return d;
}

RepairCaseEvent::RepairCaseEvent()
    : PersistentModel(descriptor())
{
}

RepairCaseEvent::RepairCaseEvent(const QUuid& id, const QUuid& repairCaseID, RepairCaseStatus status,
    const QDateTime& occurredAt, const std::optional<QString>& note)
    : RepairCaseEvent()
{
    // Runs after the default constructor and replaces all five attributes, so the random
    // repairCaseID recorded as a default does not remain.
    setId(id);
    setRepairCaseID(repairCaseID);
    setStatus(status);
    setOccurredAt(occurredAt);
    setNote(note);
}

RepairCaseStatus RepairCaseEvent::status() const
{
    // The fallback matches the recorded default "Signalé", the raw value of reported.
    return fromRawValue<RepairCaseStatus>(statusRawValue()).value_or(RepairCaseStatus::reported);
}
