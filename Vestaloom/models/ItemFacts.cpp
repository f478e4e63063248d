/*
 * Keeps a flat table of precomputed facts per item (status, sort keys, cost) plus a hash from id
 * to position in that table. rebuild() reads everything from the context, refresh() updates just
 * the given ids, and setNow() rebuilds because status depends on the current time. The hash holds
 * positions, so any removal has to be followed by reindex(). Search text is left out of the
 * filling and built on first use.
 */
#include "models/ItemFacts.h"

#include "analytics/WarrantyEvaluator.h"
#include "base/VestaloomClock.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <limits>

namespace
{
// An invalid date becomes minus infinity, a key that compares below every real instant.
double instantKey(const QDateTime& instant)
{
    return instant.isValid() ? double(instant.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
}
} // namespace

// Reads nothing from the context: the index is empty until it is first filled.
ItemFactsIndex::ItemFactsIndex(ModelContext* context, const Calendar& calendar)
    : m_context(context)
    , m_calendar(calendar)
    , m_now(VestaloomClock::now())
{
}

void ItemFactsIndex::setNow(const QDateTime& now)
{
    if (now == m_now)
        return;
    m_now = now;
    rebuild();
}

// For a single item; rebuild() calls fillWith() directly to share one evaluator among all items.
void ItemFactsIndex::fill(ItemFacts& f, WarrantyItem* item) const
{
    WarrantyEvaluator evaluator(m_now, m_calendar);
    fillWith(evaluator, f, item);
}

void ItemFactsIndex::fillWith(WarrantyEvaluator& evaluator, ItemFacts& f, WarrantyItem* item)
{
    f.item = item;
    f.id = item->id();
    f.title = item->title();
    const auto* category = item->categoryEntity();
    f.categoryId = category ? category->id() : QUuid();
    f.active = item->isActive();
    // The expiry is worked out once, then used for both the status and the sort key.
    const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
    f.status = evaluator.status(*item, expiry);
    f.expiryKey = instantKey(expiry);
    f.purchaseKey = instantKey(item->purchaseDate());
    f.totalCost = item->totalCost();
    f.foldedSearchText.clear();
    // Drops the cached search text, so a changed title or tag is picked up at the next search.
    f.searchTextReady = false;
}

void ItemFactsIndex::rebuild()
{
    const QList<WarrantyItem*> items = m_context->fetch<WarrantyItem>();
    m_facts.clear();
    m_facts.resize(size_t(items.size()));
    WarrantyEvaluator evaluator(m_now, m_calendar);
    for (qsizetype i = 0; i < items.size(); ++i)
        fillWith(evaluator, m_facts[size_t(i)], items[i]);
    reindex();
}

void ItemFactsIndex::refresh(const QSet<QUuid>& ids)
{
    if (ids.isEmpty())
        return;
    // Known items are read through the objects the index holds (the context keeps them alive);
    // only an id the index has not seen needs a fetch.
    bool unknown = false;
    for (const QUuid& id : ids)
        unknown |= !m_byId.contains(id);
    QHash<QUuid, WarrantyItem*> fetched;
    // One fetch serves all the unknown ids; an id it does not return is skipped below.
    if (unknown)
        for (WarrantyItem* item :
            m_context->fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return ids.contains(i.id()); }, {}, {} }))
            fetched.insert(item->id(), item);
    bool removed = false;
    for (const QUuid& id : ids) {
        const auto known = m_byId.constFind(id);
        if (known != m_byId.cend()) {
            ItemFacts& f = m_facts[*known];
            if (f.item && !f.item->isDeleted() && f.item->id() == id)
                fill(f, f.item);
            else {
                // Only marked for now: erasing inside the loop would shift the positions that
                // m_byId still gives for the remaining ids.
                f.item = nullptr;
                removed = true;
            }
        } else if (WarrantyItem* item = fetched.value(id)) {
            ItemFacts f;
            fill(f, item);
            // The size before push_back is the new entry's position: with 5 facts stored, the
            // sixth gets 5.
            m_byId.insert(id, m_facts.size());
            m_facts.push_back(std::move(f));
        }
    }
    if (removed) {
        std::erase_if(m_facts, [](const ItemFacts& f) { return f.item == nullptr; });
        // Erasing moves later entries up: without B, the list A, B, C has C at 1 instead of 2.
        reindex();
    }
}

void ItemFactsIndex::reindex()
{
    m_byId.clear();
    m_byId.reserve(qsizetype(m_facts.size()));
    for (size_t i = 0; i < m_facts.size(); ++i)
        m_byId.insert(m_facts[i].id, i);
}

const ItemFacts* ItemFactsIndex::find(const QUuid& id) const
{
    // The pointer leads into the table itself, so it must not be kept across a rebuild or refresh.
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_facts[*it];
}

QList<WarrantyItem*> ItemFactsIndex::items() const
{
    QList<WarrantyItem*> list;
    list.reserve(qsizetype(m_facts.size()));
    for (const ItemFacts& f : m_facts)
        list.append(f.item);
    return list;
}

QString ItemFactsIndex::searchText(const WarrantyItem& item)
{
    QStringList parts { item.title(), item.brandName(), item.vendorName() };
    if (const auto serial = item.serialNumber())
        parts.append(*serial);
    if (const auto* manufacturer = item.manufacturer())
        parts.append(manufacturer->name());
    if (const auto ocr = item.receiptOCRText())
        parts.append(*ocr);
    QStringList tagNames;
    for (const auto* tag : item.tags())
        tagNames.append(tag->name());
    parts.append(tagNames.join(u' '));
    return parts.join(u' ');
}

const QString& ItemFactsIndex::foldedSearchText(const ItemFacts& f) const
{
    // Folded once per fill and then reused; the item must still be present, as its text is read
    // here.
    if (!f.searchTextReady) {
        f.foldedSearchText = TextKit::foldCase(searchText(*f.item));
        f.searchTextReady = true;
    }
    return f.foldedSearchText;
}
