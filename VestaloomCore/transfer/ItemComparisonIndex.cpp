// The comparison list of an archive import, indexed by identifier, serial number and fingerprint.
#include "transfer/ItemComparisonIndex.h"

#include "model/WarrantyItem.h"

using DataTransferService::DuplicateMatchReason;

// An absent serial number becomes the empty text, which add() and reason() treat as no serial at
// all.
ItemComparisonIndex::Keys ItemComparisonIndex::keys(const DataTransferService::ItemRecord& record)
{
    return Keys { record.id, DataTransferService::normalizedComparisonText(record.serialNumber.value_or(QString())),
        DataTransferService::fingerprint(record.title, record.brand, record.modelNumber, record.purchaseDate) };
}

ItemComparisonIndex::Keys ItemComparisonIndex::keys(const VestaloomSchemaV5::WarrantyItem& item)
{
    return Keys { item.id(), DataTransferService::normalizedComparisonText(item.serialNumber().value_or(QString())),
        DataTransferService::fingerprint(item.title(), item.brandName(), item.modelNumber(), item.purchaseDate()) };
}

// Keys of an item that stands for the record but may carry another brand name. Identifier and
// serial are taken from recordKeys, which must therefore belong to this same record.
ItemComparisonIndex::Keys ItemComparisonIndex::keys(
    const VestaloomSchemaV5::WarrantyItem& item, const DataTransferService::ItemRecord& record, const Keys& recordKeys)
{
    const QString brand = item.brandName();
    // With the same brand text the fingerprint cannot differ, so the texts need not be normalised
    // again.
    if (brand == record.brand)
        return recordKeys;
    Keys k = recordKeys;
    k.fingerprint = DataTransferService::fingerprint(record.title, brand, record.modelNumber, record.purchaseDate);
    return k;
}

// Empty serials and absent fingerprints are left out, so the sets hold only values that can prove
// a match.
void ItemComparisonIndex::add(const Keys& k)
{
    m_ids.insert(k.id);
    if (!k.serial.isEmpty())
        m_serials.insert(k.serial);
    if (k.fingerprint)
        m_fingerprints.insert(*k.fingerprint);
}

// The order of the tests sets the reason: a record that matches by both identifier and serial is
// reported as an identifier match. The three keys may match three different items.
std::optional<DuplicateMatchReason> ItemComparisonIndex::reason(const Keys& k) const
{
    if (m_ids.contains(k.id))
        return DuplicateMatchReason::identifier;
    if (!k.serial.isEmpty() && m_serials.contains(k.serial))
        return DuplicateMatchReason::serialNumber;
    if (k.fingerprint && m_fingerprints.contains(*k.fingerprint))
        return DuplicateMatchReason::businessFingerprint;
    return std::nullopt;
}

// One size serves all three sets, since each add() puts at most one entry in each.
void ItemComparisonIndex::reserve(qsizetype size)
{
    m_ids.reserve(size);
    m_serials.reserve(size);
    m_fingerprints.reserve(size);
}
