// A warranty contract covering several items, frozen as schema version 4 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV4
{
class WarrantyItem;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class SharedWarrantyExtension : public PersistentModel
{
public:
    enum Property {
        Id,
        ContractName,
        ProviderName,
        StartDate,
        EndDate,
        Cost,
        Notes,
        DocumentData,
        DocumentFileExtension,
        CoveredItems,
    };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    SharedWarrantyExtension();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString contractName() const { return textValue(ContractName); }
    void setContractName(const QString& value) { setText(ContractName, value); }
    QString providerName() const { return textValue(ProviderName); }
    void setProviderName(const QString& value) { setText(ProviderName, value); }
    QDateTime startDate() const { return instantValue(StartDate); }
    void setStartDate(const QDateTime& value) { setInstant(StartDate, value); }
    QDateTime endDate() const { return instantValue(EndDate); }
    void setEndDate(const QDateTime& value) { setInstant(EndDate, value); }
    std::optional<double> cost() const { return optionalDouble(Cost); }
    void setCost(const std::optional<double>& value) { setOptionalDouble(Cost, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    std::optional<QByteArray> documentData() const { return optionalData(DocumentData); }
    void setDocumentData(const std::optional<QByteArray>& value) { setOptionalData(DocumentData, value); }
    std::optional<QString> documentFileExtension() const { return optionalText(DocumentFileExtension); }
    void setDocumentFileExtension(const std::optional<QString>& value)
    {
        setOptionalText(DocumentFileExtension, value);
    }
    QList<VestaloomSchemaV4::WarrantyItem*> coveredItems() const;
    void setCoveredItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value);

private:
    explicit SharedWarrantyExtension(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
