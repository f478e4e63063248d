// A repair, warranty claim or insurance claim on an item, pointing to the item by UUID.
#pragma once

#include "model/RepairCaseKind.h"
#include "model/RepairCaseStatus.h"
#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// Attributes only: the item is named by `itemID`, which the store neither links nor checks,
// so deleting the item leaves its cases. Nothing is trimmed or validated here.
class RepairCase : public PersistentModel
{
public:
    // Property numbers passed to the inherited accessors. They run in the same order as the
    // attribute list in descriptor(), from Id = 0 for "id" to Notes = 12 for "notes"; adding or
    // moving an entry means doing the same in both places.
    enum Property {
        Id,
        ItemID,
        KindRawValue,
        StatusRawValue,
        Summary,
        ProviderName,
        ReferenceNumber,
        OpenedAt,
        UpdatedAt,
        ClosedAt,
        Cost,
        Currency,
        Notes,
    };

    // The reference is to a function-local static, so it may be kept and is the same object on
    // each call.
    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    RepairCase();
    // Takes a value for each attribute, absent ones as std::nullopt. The neighbouring id and
    // itemID share a type, as do openedAt and updatedAt, so the compiler does not notice if a
    // caller swaps them.
    RepairCase(const QUuid& id, const QUuid& itemID, RepairCaseKind kind, RepairCaseStatus status,
        const QString& summary, const std::optional<QString>& providerName,
        const std::optional<QString>& referenceNumber, const QDateTime& openedAt, const QDateTime& updatedAt,
        const std::optional<QDateTime>& closedAt, const std::optional<double>& cost, const QString& currency,
        const std::optional<QString>& notes);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    // The recorded default is a fresh random UUID rather than a null one, so a case left with it
    // names no real item until setItemID() is called.
    QUuid itemID() const { return uuidValue(ItemID); }
    void setItemID(const QUuid& value) { setUuid(ItemID, value); }
    QString kindRawValue() const { return textValue(KindRawValue); }
    // Accepts text that belongs to no kind: after storing "Autre", kindRawValue() gives "Autre"
    // while kind() gives repair.
    void setKindRawValue(const QString& value) { setText(KindRawValue, value); }
    QString statusRawValue() const { return textValue(StatusRawValue); }
    void setStatusRawValue(const QString& value) { setText(StatusRawValue, value); }
    QString summary() const { return textValue(Summary); }
    void setSummary(const QString& value) { setText(Summary, value); }
    std::optional<QString> providerName() const { return optionalText(ProviderName); }
    void setProviderName(const std::optional<QString>& value) { setOptionalText(ProviderName, value); }
    std::optional<QString> referenceNumber() const { return optionalText(ReferenceNumber); }
    void setReferenceNumber(const std::optional<QString>& value) { setOptionalText(ReferenceNumber, value); }
    QDateTime openedAt() const { return instantValue(OpenedAt); }
    void setOpenedAt(const QDateTime& value) { setInstant(OpenedAt, value); }
    QDateTime updatedAt() const { return instantValue(UpdatedAt); }
    void setUpdatedAt(const QDateTime& value) { setInstant(UpdatedAt, value); }
    // Held apart from the status: setStatus() writes only the status text, so a caller that
    // completes or cancels a case sets this date itself.
    std::optional<QDateTime> closedAt() const { return optionalInstant(ClosedAt); }
    void setClosedAt(const std::optional<QDateTime>& value) { setOptionalInstant(ClosedAt, value); }
    // Absent means that no cost was recorded, which differs from a stored 0.0. The currency is not
    // optional and stays readable either way.
    std::optional<double> cost() const { return optionalDouble(Cost); }
    void setCost(const std::optional<double>& value) { setOptionalDouble(Cost, value); }
    QString currency() const { return textValue(Currency); }
    void setCurrency(const QString& value) { setText(Currency, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }

    // Typed views: an unrecognised stored text reads as repair / reported and stays stored
    // until the view is written.
    RepairCaseKind kind() const;
    // Replaces the stored text with the raw value of the kind, for example "Sinistre de garantie"
    // for warrantyClaim, and so discards an unrecognised text kept until then.
    void setKind(RepairCaseKind value) { setKindRawValue(rawValue(value)); }
    RepairCaseStatus status() const;
    void setStatus(RepairCaseStatus value) { setStatusRawValue(rawValue(value)); }

private:
    // Reached through the factory in descriptor(), which passes Materialize::FromStore. It is
    // private so that other code creates cases through the two public constructors.
    explicit RepairCase(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
