// A paid extension bought for one item, with its renewal terms and contract document.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
// Declares the record of an extension that belongs to one item. Accessors forward to
// PersistentModel by slot, with optional types for the properties that the descriptor marks
// nullable. The record holds the terms only; the item reads its extensions to work out total
// months and cost. WarrantyItem appears as a pointer, so a forward declaration is enough and the
// headers stay independent.
class WarrantyItem;

// A plain record: nothing moves nextRenewalDate forward and nothing is validated. It stores no
// end date; its months count towards the item's total.
class WarrantyExtension : public PersistentModel
{
public:
    // The order mirrors descriptor(), from Id at 0 to Item at 10. Change both together, or later
    // slots will point at the wrong property.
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
    WarrantyExtension(const QUuid& id, const QString& provider, const std::optional<double>& cost,
        qint64 durationMonths, const QDateTime& startDate, bool isRenewable,
        const std::optional<qint64>& renewalFrequencyMonths, const std::optional<QDateTime>& nextRenewalDate,
        const std::optional<QString>& notes, const std::optional<QByteArray>& contractData);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString provider() const { return textValue(Provider); }
    void setProvider(const QString& value) { setText(Provider, value); }
    // Absent means that no price is recorded; a stored 0 is a separate value.
    std::optional<double> cost() const { return optionalDouble(Cost); }
    void setCost(const std::optional<double>& value) { setOptionalDouble(Cost, value); }
    // Whole months that add to the item's own: an item with 24 and one extension of 12 totals 36.
    qint64 durationMonths() const { return integerValue(DurationMonths); }
    void setDurationMonths(qint64 value) { setInteger(DurationMonths, value); }
    QDateTime startDate() const { return instantValue(StartDate); }
    void setStartDate(const QDateTime& value) { setInstant(StartDate, value); }
    bool isRenewable() const { return boolValue(IsRenewable); }
    // Writes the flag alone. The renewal interval and next date keep their values, so switching it
    // off does not clear them.
    void setIsRenewable(bool value) { setBool(IsRenewable, value); }
    // Absent when no interval is recorded, so callers must test it before doing date arithmetic.
    std::optional<qint64> renewalFrequencyMonths() const { return optionalInteger(RenewalFrequencyMonths); }
    void setRenewalFrequencyMonths(const std::optional<qint64>& value)
    {
        setOptionalInteger(RenewalFrequencyMonths, value);
    }
    std::optional<QDateTime> nextRenewalDate() const { return optionalInstant(NextRenewalDate); }
    // Passing an empty optional clears the date.
    void setNextRenewalDate(const std::optional<QDateTime>& value) { setOptionalInstant(NextRenewalDate, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // Stored outside the row and read on first access.
    std::optional<QByteArray> contractData() const { return optionalData(ContractData); }
    void setContractData(const std::optional<QByteArray>& value) { setOptionalData(ContractData, value); }

    WarrantyItem* item() const;
    // Sets this end of the link; the matching list is extensions on the item.
    void setItem(WarrantyItem* item);

private:
    // Used by the factory lambda in descriptor(), which calls new directly because
    // std::make_unique could not reach a private constructor.
    explicit WarrantyExtension(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using WarrantyExtension = VestaloomSchemaV5::WarrantyExtension;
