// One warranty of one item, frozen as schema version 4 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV4
{
// Declares the version 4 warranty as typed accessors over values that the base class holds: each
// getter and setter passes a Property value to a PersistentModel helper of the matching type. The
// class adds no data members of its own. WarrantyItem is just forward declared, because the two
// classes refer to each other.
class WarrantyItem;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class DeviceWarranty : public PersistentModel
{
public:
    // Same order as the entries in descriptor(), Id first and Item last; inserting or moving a
    // name in one place alone would make accessors address the wrong property.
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

    // Static, so both constructors can call it before any part of the object exists.
    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    DeviceWarranty();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    // Plain text with no check against a set of kinds, so a caller must be ready for a value it
    // does not know.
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
    // An empty optional differs from 0: the first means no lead time is stored, the second a lead
    // of zero days. WarrantyItem has a property of the same name that holds a list instead.
    std::optional<qint64> alertLeadDays() const { return optionalInteger(AlertLeadDays); }
    void setAlertLeadDays(const std::optional<qint64>& value) { setOptionalInteger(AlertLeadDays, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // The bytes and their file extension are separate properties; setting or clearing one leaves
    // the other as it was, so change them together.
    std::optional<QByteArray> documentData() const { return optionalData(DocumentData); }
    void setDocumentData(const std::optional<QByteArray>& value) { setOptionalData(DocumentData, value); }
    std::optional<QString> documentFileExtension() const { return optionalText(DocumentFileExtension); }
    void setDocumentFileExtension(const std::optional<QString>& value)
    {
        setOptionalText(DocumentFileExtension, value);
    }
    VestaloomSchemaV4::WarrantyItem* item() const;
    void setItem(VestaloomSchemaV4::WarrantyItem* value);

private:
    explicit DeviceWarranty(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
