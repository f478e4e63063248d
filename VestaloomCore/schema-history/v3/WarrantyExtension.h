// A paid warranty extension of one item, frozen as schema versions 1 to 3 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV3
{
class WarrantyItem;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class WarrantyExtension : public PersistentModel
{
public:
    enum Property {
        Id,
        Provider,
        Cost,
        DurationMonths,
        StartDate,
        IsRenewable,
        RenewalFrequencyMonths,
        NextRenewalDate,
        Notes,
        ContractData,
        Item,
    };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    WarrantyExtension();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString provider() const { return textValue(Provider); }
    void setProvider(const QString& value) { setText(Provider, value); }
    std::optional<double> cost() const { return optionalDouble(Cost); }
    void setCost(const std::optional<double>& value) { setOptionalDouble(Cost, value); }
    qint64 durationMonths() const { return integerValue(DurationMonths); }
    void setDurationMonths(qint64 value) { setInteger(DurationMonths, value); }
    QDateTime startDate() const { return instantValue(StartDate); }
    void setStartDate(const QDateTime& value) { setInstant(StartDate, value); }
    bool isRenewable() const { return boolValue(IsRenewable); }
    void setIsRenewable(bool value) { setBool(IsRenewable, value); }
    std::optional<qint64> renewalFrequencyMonths() const { return optionalInteger(RenewalFrequencyMonths); }
    void setRenewalFrequencyMonths(const std::optional<qint64>& value)
    {
        setOptionalInteger(RenewalFrequencyMonths, value);
    }
    std::optional<QDateTime> nextRenewalDate() const { return optionalInstant(NextRenewalDate); }
    void setNextRenewalDate(const std::optional<QDateTime>& value) { setOptionalInstant(NextRenewalDate, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    std::optional<QByteArray> contractData() const { return optionalData(ContractData); }
    void setContractData(const std::optional<QByteArray>& value) { setOptionalData(ContractData, value); }
    VestaloomSchemaV3::WarrantyItem* item() const;
    void setItem(VestaloomSchemaV3::WarrantyItem* value);

private:
    explicit WarrantyExtension(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV3
