// One contract that covers several items at once.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
// Declares the persistent record of a dated contract and its many-to-many link to items. The typed
// getters and setters are thin: each passes a Property value to a PersistentModel accessor, which
// reads or writes that slot. The other end of the link is sharedExtensions on the item.
// WarrantyItem is only forward-declared because pointers to it suffice here, so the two headers
// need not include each other.
class WarrantyItem;

class SharedWarrantyExtension : public PersistentModel
{
public:
    // Values count from 0 and serve as slot numbers: Id is 0 and CoveredItems is 9. Moving or
    // inserting a name shifts the later ones, so the descriptor's list has to keep the same order.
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
    // Has no parameter for the document, its file extension or the covered items; a caller sets
    // those afterwards.
    SharedWarrantyExtension(const QUuid& id, const QString& contractName, const QString& providerName,
        const QDateTime& startDate, const QDateTime& endDate, const std::optional<double>& cost,
        const std::optional<QString>& notes);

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
    // Absent means that no cost is recorded, which stays distinct from a stored 0.
    std::optional<double> cost() const { return optionalDouble(Cost); }
    void setCost(const std::optional<double>& value) { setOptionalDouble(Cost, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // Stored outside the row and read on first access.
    std::optional<QByteArray> documentData() const { return optionalData(DocumentData); }
    // Leaves documentFileExtension as it was, so a caller that swaps the document has to set both.
    void setDocumentData(const std::optional<QByteArray>& value) { setOptionalData(DocumentData, value); }
    std::optional<QString> documentFileExtension() const { return optionalText(DocumentFileExtension); }
    void setDocumentFileExtension(const std::optional<QString>& value)
    {
        setOptionalText(DocumentFileExtension, value);
    }

    // The items the contract covers, in stored order; each lists the contract in sharedExtensions.
    QList<WarrantyItem*> coveredItems() const;
    void setCoveredItems(const QList<WarrantyItem*>& items);
    void appendCoveredItem(WarrantyItem* item);
    void removeCoveredItem(WarrantyItem* item);

private:
    // Private, so code outside the class cannot create a record through the Materialize route.
    explicit SharedWarrantyExtension(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using SharedWarrantyExtension = VestaloomSchemaV5::SharedWarrantyExtension;
