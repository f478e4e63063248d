// The comparison list of an archive import, indexed by identifier, serial number and fingerprint.
#pragma once

#include "transfer/DataTransferService.h"

#include <QSet>
#include <QUuid>

// Gives the same answer as DataTransferService::duplicateReason() over the items added so far,
// in constant time per record: that rule only asks whether some item matches on each ground
// in turn, never which one, so a set per ground answers it. The items' values are taken when
// they are added; the import adds each item once its links are set.
class ItemComparisonIndex
{
public:
    // What one side contributes to the rule: its identifier, normalised serial number (empty
    // when none) and fingerprint.
    struct Keys {
        QUuid id;
        QString serial;
        std::optional<QString> fingerprint;
    };
    static Keys keys(const DataTransferService::ItemRecord& record);
    static Keys keys(const VestaloomSchemaV5::WarrantyItem& item);
    // The keys of the item made from `record`: the same but for the brand, which the item
    // takes from its linked brand when it has one.
    static Keys keys(const VestaloomSchemaV5::WarrantyItem& item, const DataTransferService::ItemRecord& record,
        const Keys& recordKeys);

    void add(const Keys& keys);
    void add(const VestaloomSchemaV5::WarrantyItem& item) { add(keys(item)); }
    std::optional<DataTransferService::DuplicateMatchReason> reason(const Keys& keys) const;
    std::optional<DataTransferService::DuplicateMatchReason> reason(const DataTransferService::ItemRecord& record) const
    {
        return reason(keys(record));
    }
    void reserve(qsizetype size);

private:
    QSet<QUuid> m_ids;
    QSet<QString> m_serials; // non-empty
    QSet<QString> m_fingerprints;
};
