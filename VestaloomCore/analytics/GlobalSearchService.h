// The global search over items, manufacturers, brands, vendors, buyers, tags and shared contracts.
#pragma once

#include "analytics/GlobalSearchResults.h"

#include <QList>
#include <QString>
#include <vector>

namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class ItemTag;
class Manufacturer;
class SharedWarrantyExtension;
class Vendor;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// One synchronous search over the records the caller passes; it fetches nothing, changes
// nothing and cannot fail. The query is trimmed and searched as one piece, ignoring case and
// diacritics; each kind's matches are sorted by name in the localised standard order (equal
// names keep the order given), cut to the limit, and counted in full.
//
// Texts are folded through SearchTextCache, so a repeated search over the same records (the
// user typing) folds only what changed, and reads the records' texts again only once a value of
// some record was written; the results are those of folding every text each time.
namespace GlobalSearchService
{

inline constexpr int defaultLimitPerKind = 5;

GlobalSearchResults search(const QString& query, const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers, const QList<VestaloomSchemaV5::Brand*>& brands,
    const QList<VestaloomSchemaV5::Vendor*>& vendors, const QList<VestaloomSchemaV5::Buyer*>& buyers,
    const QList<VestaloomSchemaV5::ItemTag*>& tags, const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& contracts,
    int limitPerKind = defaultLimitPerKind);

// Folds the items' searched texts on a worker thread (SearchTextCache::foldAhead), so that the first
// search after a load costs what the later ones do.
void foldAhead(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
// The same with the texts read from other objects standing for those records (the same items read
// in a worker's own context), in the same order; a null one gives its record no text, so a
// search folds that record's texts itself. May run on any thread.
void foldAhead(std::vector<const void*> records, const QList<VestaloomSchemaV5::WarrantyItem*>& readFrom);

// The texts that foldAhead reads, gathered from items met one at a time (items read a slice of the
// store at a time, each slice dropped once read): the texts are shared, not copied, so they
// outlive the items they were read from. A record no item was read for gets no text.
class ItemTextsAhead
{
public:
    explicit ItemTextsAhead(std::vector<const void*> records);
    // The record at this position reads its texts from `item`.
    void read(size_t record, const VestaloomSchemaV5::WarrantyItem& item);
    // The record at this position gets no text after all.
    void forget(size_t record);
    // Folds them as foldAhead does.
    void fold() &&;

private:
    std::vector<const void*> m_records;
    std::vector<QString> m_texts;
    std::vector<QString> m_titles;
};

} // namespace GlobalSearchService
