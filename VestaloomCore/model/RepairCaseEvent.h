// One dated step in the history of a repair case, pointing to its case by UUID.
#pragma once

#include "model/RepairCaseStatus.h"
#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// Attributes only: the store does not touch an event when its case is deleted.
class RepairCaseEvent : public PersistentModel
{
public:
    enum Property { Id, RepairCaseID, StatusRawValue, OccurredAt, Note };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    RepairCaseEvent();
    RepairCaseEvent(const QUuid& id, const QUuid& repairCaseID, RepairCaseStatus status, const QDateTime& occurredAt,
        const std::optional<QString>& note);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QUuid repairCaseID() const { return uuidValue(RepairCaseID); }
    void setRepairCaseID(const QUuid& value) { setUuid(RepairCaseID, value); }
    QString statusRawValue() const { return textValue(StatusRawValue); }
    void setStatusRawValue(const QString& value) { setText(StatusRawValue, value); }
    QDateTime occurredAt() const { return instantValue(OccurredAt); }
    void setOccurredAt(const QDateTime& value) { setInstant(OccurredAt, value); }
    std::optional<QString> note() const { return optionalText(Note); }
    void setNote(const std::optional<QString>& value) { setOptionalText(Note, value); }

    // The state reached at this step; an unrecognised stored text reads as reported.
    RepairCaseStatus status() const;
    void setStatus(RepairCaseStatus value) { setStatusRawValue(rawValue(value)); }

private:
    explicit RepairCaseEvent(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
