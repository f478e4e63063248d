// The global search over items, manufacturers, brands, vendors, buyers, tags and shared contracts.
#include "analytics/GlobalSearchService.h"

#include "analytics/SearchTextCache.h"
#include "base/StandardTextOrder.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/BackingData.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

namespace
{

struct Match {
    const void* record;
    const SearchTextCache::KindTexts::Name* name; // kept by the cache, with its collation key
    qsizetype position; // in the list given: equal names keep that order
};

// Hands each text of a record to the cache in order (absent ones as null strings); the cache then
// searches every record's texts at once.
class TextProbe
{
public:
    TextProbe(SearchTextCache::KindTexts& texts, qsizetype record)
        : m_texts(texts)
        , m_record(record)
    {
    }
    void operator()(const QString& text) { m_texts.setText(m_record, m_position++, text); }
    void operator()(const std::optional<QString>& text) { (*this)(text ? *text : QString()); }
    // A text attribute read in place: the lists of items are long, and a copy of each string
    // would touch its characters' block only to learn that the kept fold is still current.
    void operator()(const PersistentModel& record, int property)
    {
        const QVariant& value = record.valueInPlace(property);
        if (value.metaType() == QMetaType::fromType<QString>())
            (*this)(*static_cast<const QString*>(value.constData()));
        else
            (*this)(value.isValid() ? value.toString() : QString());
    }

private:
    SearchTextCache::KindTexts& m_texts;
    qsizetype m_record;
    int m_position = 0;
};

constexpr qsizetype kObjectsAhead = 16;
constexpr qsizetype kSearchValuesAhead = 8;

// The record is named by the text it gives at this position.
struct NamedByText {
    int position;
};

struct NothingAhead {
    template <class Record> void operator()(const Record&) const { }
};

class Search
{
public:
    Search(const QString& query, int limit)
        : m_cache(SearchTextCache::forCurrentThread())
        , m_needle(query)
        , m_limit(limit)
    {
        m_cache.begin(m_needle);
    }

    // `texts(record, probe)` gives the texts; `key` names the record (one of its texts, or a
    // function of it); `hit(record)` makes the hit;
    // `ahead(record)` asks for the memory of a record's texts a few records before they are read.
    template <class Record, class Texts, class Key, class MakeHit, class Ahead = NothingAhead>
    void kind(GlobalSearchKind kind, const QList<Record*>& records, Texts texts, Key key, MakeHit hit, Ahead ahead = {})
    {
        SearchTextCache::KindTexts& folds = m_cache.prepare(int(kind), records);
        // While no record's value was written, the texts kept are the ones the records hold.
        if (!folds.givenAt(BackingData::attributeWrites())) {
            for (qsizetype i = 0; i < records.size(); ++i) {
                // Each record's texts lie behind two pointers: their memory comes in while the
                // records before are read, instead of each read waiting for it in turn.
                if (i + kObjectsAhead < records.size())
                    __builtin_prefetch(records[i + kObjectsAhead]);
                if (i + kSearchValuesAhead < records.size())
                    ahead(*records[i + kSearchValuesAhead]);
                TextProbe probe(folds, i);
                texts(*records[i], probe);
            }
            // Counted after the walk: a value it loads from the store is among the texts given.
            folds.markGiven(BackingData::attributeWrites());
        }
        std::vector<char>& contains = s_scratch.contains;
        folds.search(m_needle, contains);
        // A short query matches most records: their names are read in a second walk.
        std::vector<qsizetype>& matched = s_scratch.matched;
        matched.clear();
        for (qsizetype i = 0; i < records.size(); ++i)
            if (contains[size_t(i)])
                matched.push_back(i);
        if (matched.empty())
            return;
        std::vector<Match>& found = s_scratch.found;
        found.clear();
        found.reserve(matched.size());
        if constexpr (std::is_same_v<Key, NamedByText>) {
            // The name is one of the texts the cache holds: the record is not read again.
            for (const qsizetype i : matched)
                found.push_back({ records[i], &folds.name(i, folds.text(i, key.position), m_order), i });
        } else {
            for (size_t m = 0; m < matched.size(); ++m) {
                if (m + kObjectsAhead < matched.size())
                    __builtin_prefetch(records[matched[m + kObjectsAhead]]);
                if (m + kSearchValuesAhead < matched.size())
                    ahead(*records[matched[m + kSearchValuesAhead]]);
                const Record* record = records[matched[m]];
                found.push_back({ record, &folds.name(matched[m], key(*record), m_order), matched[m] });
            }
        }

        // Only the hits shown need their place: the first `limit` of the stable order by name,
        // which the position makes a strict total order.
        const auto before = [this](const Match& a, const Match& b) {
            const int order = m_order.compare(a.name->text, *a.name->key, b.name->text, *b.name->key);
            return order < 0 || (order == 0 && a.position < b.position);
        };
        const size_t shown = m_limit > 0 ? std::min(found.size(), size_t(m_limit)) : 0;
        std::partial_sort(found.begin(), found.begin() + qsizetype(shown), found.end(), before);

        GlobalSearchGroup group { kind, {}, qint64(found.size()) };
        group.hits.reserve(qsizetype(shown));
        for (size_t i = 0; i < shown; ++i)
            group.hits.append(hit(*static_cast<const Record*>(found[i].record)));
        m_groups.append(std::move(group));
    }

    QList<GlobalSearchGroup> takeGroups() { return std::move(m_groups); }

private:
    SearchTextCache& m_cache;
    SearchTextCache::Needle m_needle;
    StandardTextOrder m_order;
    int m_limit;
    // Kept by the thread from one search to the next: a short query over a long list fills
    // hundreds of kilobytes, and fresh memory costs more than the filling.
    struct Scratch {
        std::vector<char> contains;
        std::vector<qsizetype> matched;
        std::vector<Match> found;
    };
    static inline thread_local Scratch s_scratch;
    QList<GlobalSearchGroup> m_groups;
};

// The texts an item is found through, in the order they are tested.
constexpr std::array<int, 7> kItemTexts { WarrantyItem::Title, WarrantyItem::Brand, WarrantyItem::SerialNumber,
    WarrantyItem::ModelNumber, WarrantyItem::Vendor, WarrantyItem::Notes, WarrantyItem::ReceiptOCRText };

// Brand text first, then the serial number, joined by " · "; nothing when both are missing.
std::optional<QString> itemSubtitle(const WarrantyItem& item)
{
    QStringList parts;
    if (const QString brand = item.brand(); !brand.isEmpty())
        parts.append(brand);
    if (const std::optional<QString> serial = item.serialNumber(); serial && !serial->isEmpty())
        parts.append(*serial);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace

namespace GlobalSearchService
{

GlobalSearchResults search(const QString& query, const QList<WarrantyItem*>& items,
    const QList<Manufacturer*>& manufacturers, const QList<Brand*>& brands, const QList<Vendor*>& vendors,
    const QList<Buyer*>& buyers, const QList<ItemTag*>& tags, const QList<SharedWarrantyExtension*>& contracts,
    int limitPerKind)
{
    GlobalSearchResults results;
    results.query = query.trimmed();
    if (results.query.isEmpty())
        return results;

    Search search(results.query, limitPerKind);
    using Kind = GlobalSearchKind;

    // An item is found through its own texts only: the linked brand, vendor and other rows are
    // found as records of their own kinds.
    search.kind(
        Kind::item, items,
        [](const WarrantyItem& r, TextProbe& p) {
            for (const int property : kItemTexts)
                p(r, property);
        },
        NamedByText { 0 }, // the title
        [](const WarrantyItem& r) {
            return GlobalSearchHit { Kind::item, r.id(), r.title(), itemSubtitle(r) };
        },
        [](const WarrantyItem& r) {
            // A record's present values lie side by side in the order of its attributes: the
            // searched ones within a few lines from the title.
            const char* values = reinterpret_cast<const char*>(&r.valueInPlace(WarrantyItem::Title));
            for (int line = 0; line < 8; ++line)
                __builtin_prefetch(values + 64 * line);
        });

    search.kind(
        Kind::manufacturer, manufacturers,
        [](const Manufacturer& r, TextProbe& p) {
            p(r.name());
            p(r.websiteURL());
            p(r.supportPhone());
            p(r.notes());
        },
        NamedByText { 0 },
        [](const Manufacturer& r) {
            return GlobalSearchHit { Kind::manufacturer, r.id(), r.name(), r.supportPhone() };
        });

    search.kind(
        Kind::brand, brands,
        [](const Brand& r, TextProbe& p) {
            p(r.name());
            p(r.websiteURL());
        },
        NamedByText { 0 },
        [](const Brand& r) {
            return GlobalSearchHit { Kind::brand, r.id(), r.name(), r.websiteURL() };
        });

    search.kind(
        Kind::vendor, vendors,
        [](const Vendor& r, TextProbe& p) {
            p(r.companyName());
            p(r.contactName());
            p(r.address());
            p(r.phone());
            p(r.email());
            p(r.notes());
        },
        NamedByText { 0 },
        [](const Vendor& r) {
            // A contact name that is present wins, even when empty.
            std::optional<QString> subtitle = r.contactName();
            if (!subtitle)
                subtitle = r.address();
            return GlobalSearchHit { Kind::vendor, r.id(), r.companyName(), subtitle };
        });

    // Found by first name, last name or address; named and ordered by the display name.
    search.kind(
        Kind::buyer, buyers,
        [](const Buyer& r, TextProbe& p) {
            p(r.firstName());
            p(r.lastName());
            p(r.address());
        },
        [](const Buyer& r) { return r.displayName(); },
        [](const Buyer& r) {
            return GlobalSearchHit { Kind::buyer, r.id(), r.displayName(), r.address() };
        });

    search.kind(
        Kind::tag, tags, [](const ItemTag& r, TextProbe& p) { p(r.name()); }, NamedByText { 0 },
        [](const ItemTag& r) {
            return GlobalSearchHit { Kind::tag, r.id(), QLatin1Char('#') + r.name(), std::nullopt };
        });

    search.kind(
        Kind::contract, contracts,
        [](const SharedWarrantyExtension& r, TextProbe& p) {
            p(r.contractName());
            p(r.providerName());
            p(r.notes());
        },
        NamedByText { 0 },
        [](const SharedWarrantyExtension& r) {
            return GlobalSearchHit { Kind::contract, r.id(), r.contractName(),
                std::optional<QString>(r.providerName()) };
        });

    results.groups = search.takeGroups();
    return results;
}

void foldAhead(const QList<WarrantyItem*>& items)
{
    // The texts are shared, not copied: the search later meets the very same strings.
    foldAhead(std::vector<const void*>(items.cbegin(), items.cend()), items);
}

void foldAhead(std::vector<const void*> records, const QList<WarrantyItem*>& readFrom)
{
    ItemTextsAhead texts(std::move(records));
    for (qsizetype i = 0; i < readFrom.size(); ++i)
        if (const WarrantyItem* item = readFrom[i])
            texts.read(size_t(i), *item);
    std::move(texts).fold();
}

ItemTextsAhead::ItemTextsAhead(std::vector<const void*> records)
    : m_records(std::move(records))
    , m_texts(m_records.size() * SearchTextCache::maxTextsPerRecord)
    , m_titles(m_records.size())
{
    static_assert(kItemTexts.size() <= SearchTextCache::maxTextsPerRecord);
}

void ItemTextsAhead::read(size_t record, const WarrantyItem& item)
{
    if (record >= m_records.size())
        return;
    m_titles[record] = item.title();
    for (size_t p = 0; p < kItemTexts.size(); ++p) {
        QString& text = m_texts[record * SearchTextCache::maxTextsPerRecord + p];
        if (const QVariant& value = item.valueInPlace(kItemTexts[p]);
            value.metaType() == QMetaType::fromType<QString>())
            text = *static_cast<const QString*>(value.constData());
        else
            text = QString();
    }
}

void ItemTextsAhead::forget(size_t record)
{
    if (record >= m_records.size())
        return;
    m_titles[record] = QString();
    for (size_t p = 0; p < SearchTextCache::maxTextsPerRecord; ++p)
        m_texts[record * SearchTextCache::maxTextsPerRecord + p] = QString();
}

void ItemTextsAhead::fold() &&
{
    SearchTextCache::foldAhead(
        int(GlobalSearchKind::item), std::move(m_records), std::move(m_texts), std::move(m_titles));
}

} // namespace GlobalSearchService
