// One warranty of one item, of a WarrantyKind, with its dates, provider and document.
#pragma once

#include "model/WarrantyKind.h"
#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;

// A plain record: no date is derived and nothing is validated (an end before the start is kept).
class DeviceWarranty : public PersistentModel
{
public:
    enum Property {
        Id,
        KindRawValue,
        ProviderName,
        StartDate,
        EndDate,
        ContractNumber,
        AlertLeadDays,
        Notes,
        DocumentData,
        DocumentFileExtension,
        Item,
    };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    DeviceWarranty();
    DeviceWarranty(const QUuid& id, WarrantyKind kind, const QString& providerName, const QDateTime& startDate,
        const QDateTime& endDate, const std::optional<QString>& contractNumber,
        const std::optional<qint64>& alertLeadDays, const std::optional<QString>& notes);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString kindRawValue() const { return textValue(KindRawValue); }
    void setKindRawValue(const QString& value) { setText(KindRawValue, value); }
    QString providerName() const { return textValue(ProviderName); }
    void setProviderName(const QString& value) { setText(ProviderName, value); }
    QDateTime startDate() const { return instantValue(StartDate); }
    void setStartDate(const QDateTime& value) { setInstant(StartDate, value); }
    QDateTime endDate() const { return instantValue(EndDate); }
    void setEndDate(const QDateTime& value) { setInstant(EndDate, value); }
    std::optional<QString> contractNumber() const { return optionalText(ContractNumber); }
    void setContractNumber(const std::optional<QString>& value) { setOptionalText(ContractNumber, value); }
    // This warranty's own reminder lead, in days.
    std::optional<qint64> alertLeadDays() const { return optionalInteger(AlertLeadDays); }
    void setAlertLeadDays(const std::optional<qint64>& value) { setOptionalInteger(AlertLeadDays, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // Stored outside the row and read on first access.
    std::optional<QByteArray> documentData() const { return optionalData(DocumentData); }
    void setDocumentData(const std::optional<QByteArray>& value) { setOptionalData(DocumentData, value); }
    // Extension of the document's file name, without the dot.
    std::optional<QString> documentFileExtension() const { return optionalText(DocumentFileExtension); }
    void setDocumentFileExtension(const std::optional<QString>& value)
    {
        setOptionalText(DocumentFileExtension, value);
    }

    WarrantyItem* item() const;
    void setItem(WarrantyItem* item);

    // The kind read from kindRawValue; a text that is none of the raw values reads as
    // manufacturer and stays stored as it is. Writing stores the kind's raw value.
    WarrantyKind kind() const;
    void setKind(WarrantyKind kind) { setKindRawValue(rawValue(kind)); }

private:
    explicit DeviceWarranty(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using DeviceWarranty = VestaloomSchemaV5::DeviceWarranty;
