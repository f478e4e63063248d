// An editable working copy of one device warranty, filled for a new warranty or from an existing one.
#pragma once

#include "calendar/Calendar.h"
#include "model/WarrantyKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class ModelContext;
namespace VestaloomSchemaV5
{
class DeviceWarranty;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// A plain value: edit it freely, test it, then write it back to a warranty or make a new one
// for an item. Only apply() and insert() touch records; nothing is saved.
struct DeviceWarrantyProposal {
    WarrantyKind kind = WarrantyKind::manufacturer;
    QString providerName;
    QDateTime startDate;
    QDateTime endDate;
    QString contractNumber; // empty means none
    std::optional<qint64> alertLeadDays;
    std::optional<QByteArray> documentData;
    std::optional<QString> documentFileExtension;

    // A manufacturer's warranty of the item from its purchase for its own months (never ending
    // before the purchase), given by its manufacturer row, else by its brand; a reminder 30 days ahead.
    static DeviceWarrantyProposal newFor(const VestaloomSchemaV5::WarrantyItem& item, const Calendar& calendar);
    // The warranty's current values (its notes are not part of a proposal).
    static DeviceWarrantyProposal editing(const VestaloomSchemaV5::DeviceWarranty& warranty);

    // The provider name holds more than white space.
    bool isComplete() const;

    // Writes every field through the record's setters: texts trimmed, an empty contract number
    // cleared, the end never before the start. Notes, id and item are left alone.
    void apply(VestaloomSchemaV5::DeviceWarranty& warranty) const;

    // A new warranty made from the proposal, inserted into the context and appended to the
    // item's warranties; saving is the caller's business.
    VestaloomSchemaV5::DeviceWarranty* insert(VestaloomSchemaV5::WarrantyItem& item, ModelContext& context) const;

    friend bool operator==(const DeviceWarrantyProposal&, const DeviceWarrantyProposal&) = default;
};
