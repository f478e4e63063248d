/*
 * Keeps one set of item facts per model context and tells lists, windows and tallies when they
 * change. Each save or object change notice goes through apply to the facts index, then announce
 * brings the sidebar counts up to date before the signals go out. reload and setNow announce a
 * change of every item instead. Separately, foldSearchTextsAhead reads the store on a worker and
 * hands the folded search texts back to this object's thread, which stores only those that still
 * match their item.
 */
#include "models/LiveItemIndex.h"

#include "analytics/GlobalSearchService.h"
#include "models/StoreReading.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <QHash>

#include <optional>

#include <utility>

LiveItemIndex& LiveItemIndex::of(ModelContext* context, const Calendar& calendar)
{
    // The index is found again as a direct child of the context, which serves as the registry;
    // when one exists, the calendar passed in is not used.
    if (auto* live = context->findChild<LiveItemIndex*>(QString(), Qt::FindDirectChildrenOnly))
        return *live;
    return *new LiveItemIndex(context, calendar);
}

WarrantyItem* LiveItemIndex::findItem(ModelContext& context, const QUuid& id)
{
    if (const auto* live = context.findChild<LiveItemIndex*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The index's pointer is used only while the object is not deleted and still bears the id
        // asked for; otherwise the context is searched.
        if (const ItemFacts* facts = live->index().find(id);
            facts && facts->item && !facts->item->isDeleted() && facts->item->id() == id)
            return facts->item;
    }
    const auto found = context.fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return i.id() == id; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}

LiveItemIndex::LiveItemIndex(ModelContext* context, const Calendar& calendar)
    : QObject(context)
    , m_index(context, calendar)
{
    m_index.rebuild();
    connect(context, &ModelContext::didSave, this, &LiveItemIndex::apply);
    connect(context, &ModelContext::objectsDidChange, this, &LiveItemIndex::apply);
}

namespace
{

// The items the worker reads for, and what it found: each list text folded, or a null
// identifier where the store held no single item of that identifier.
struct ListFolds {
    std::vector<QUuid> ids;
    std::vector<quint64> revisions;
    std::vector<QString> folded;
    QLocale locale;
};

} // namespace

void LiveItemIndex::foldSearchTextsAhead()
{
    // The flag is raised even when the context has no container, so a later call does nothing
    // either.
    if (std::exchange(m_foldedAhead, true) || !context()->container())
        return;
    auto list = std::make_shared<ListFolds>();
    std::vector<const void*> records;
    std::vector<QUuid> recordIds;
    records.reserve(m_index.all().size());
    recordIds.reserve(m_index.all().size());
    // Every item goes into the records, for the global search, but only those without a folded
    // text go into the list. The revision is noted so that the result can be matched to the same
    // reading of the item later.
    for (const ItemFacts& f : m_index.all()) {
        records.push_back(f.item);
        recordIds.push_back(f.id);
        if (!f.searchTextReady) {
            list->ids.push_back(f.id);
            list->revisions.push_back(f.revision);
        }
    }
    // Read a slice of the store at a time. Identifiers the store holds twice are left to the
    // search, which reads its own item; so is an identifier the store no longer holds. What the
    // reading keeps is made on the reader's thread, not this one.
    struct Reading {
        std::vector<const void*> records;
        std::vector<QUuid> recordIds;
        QMultiHash<QUuid, size_t> listAt; // where each identifier stands in the list
        QMultiHash<QUuid, size_t> recordAt; // and among the records
        QHash<QUuid, bool> seen; // each identifier met, and whether more than once
        std::optional<GlobalSearchService::ItemTextsAhead> texts;

        void prepare(const ListFolds& list)
        {
            // Both read and finish call this; the first call builds the tables and moves the
            // records away, so a second must change nothing.
            if (texts)
                return;
            listAt.reserve(qsizetype(list.ids.size()));
            for (size_t i = 0; i < list.ids.size(); ++i)
                listAt.insert(list.ids[i], i);
            recordAt.reserve(qsizetype(recordIds.size()));
            for (size_t i = 0; i < recordIds.size(); ++i)
                recordAt.insert(recordIds[i], i);
            seen.reserve(qsizetype(recordIds.size()));
            texts.emplace(std::move(records));
        }
    };
    auto reading = std::make_shared<Reading>();
    reading->records = std::move(records);
    reading->recordIds = std::move(recordIds);
    const auto read = [list, reading](ModelContext& worker, const StoreReading::Token& token) {
        reading->prepare(*list);
        list->folded.resize(list->ids.size());
        const QList<WarrantyItem*> items = worker.fetch<WarrantyItem>();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i % StoreReading::itemsPerSlice == 0 && token.cancelled())
                return;
            const WarrantyItem& item = *items[i];
            const QUuid id = item.id();
            const auto seen = reading->seen.find(id);
            if (seen == reading->seen.end()) {
                // False means met once. For an id the store holds twice, the first meeting stores
                // its texts, the second sets the mark to true and takes them back, and a third
                // does nothing.
                reading->seen.insert(id, false);
                QString folded;
                for (auto at = reading->listAt.constFind(id); at != reading->listAt.cend() && at.key() == id; ++at) {
                    // Folded once even when the id stands at several places in the list, and not
                    // at all when the list does not want it.
                    if (folded.isNull())
                        folded = TextKit::foldCase(ItemFactsIndex::searchText(item), list->locale);
                    list->folded[*at] = folded;
                }
                for (auto at = reading->recordAt.constFind(id); at != reading->recordAt.cend() && at.key() == id; ++at)
                    reading->texts->read(*at, item);
            } else if (!*seen) {
                *seen = true;
                for (auto at = reading->listAt.constFind(id); at != reading->listAt.cend() && at.key() == id; ++at)
                    list->folded[*at] = QString();
                for (auto at = reading->recordAt.constFind(id); at != reading->recordAt.cend() && at.key() == id; ++at)
                    reading->texts->forget(*at);
            }
        }
    };
    const auto finish = [list, reading](const StoreReading::Token&) {
        reading->prepare(*list);
        list->folded.resize(list->ids.size());
        // The default of true treats an id that was never met like one met twice: both become null
        // ids, which the continuation skips.
        for (size_t i = 0; i < list->ids.size(); ++i)
            if (reading->seen.value(list->ids[i], true))
                list->ids[i] = QUuid();
        std::move(*reading->texts).fold();
        // What the reading kept goes with it, on this thread.
        *reading = Reading();
    };
    QFuture<void> folding
        = StoreReading::runInSlices(*context()->container(), WarrantyItem::descriptor(), read, finish);
    // Given this object as context, the continuation runs on its thread, so the worker never
    // writes into the facts that the searches read.
    m_foldsAhead = folding.then(this, [this, done = list] {
        // Texts folded under another locale would not match needles folded under the current one,
        // so the whole result is dropped.
        if (done->locale != QLocale())
            return;
        for (size_t i = 0; i < done->ids.size(); ++i) {
            const ItemFacts* f = done->ids[i].isNull() ? nullptr : m_index.find(done->ids[i]);
            // An item noted at revision 4 that is now at 5 was read again meanwhile: its worker
            // text may be stale and is left out. A text that a search has already folded is kept
            // too.
            if (f && f->revision == done->revisions[i] && !f->searchTextReady) {
                f->foldedSearchText = std::move(done->folded[i]);
                f->searchTextReady = true;
            }
        }
    });
}

void LiveItemIndex::reload(const std::optional<QDateTime>& now)
{
    // The instant is set before the rebuild, so that the facts are read once, at the new time.
    if (now)
        m_index.setNow(*now);
    m_index.rebuild();
    ItemFactsIndex::Change change;
    change.all = true;
    announce(change);
}

void LiveItemIndex::setNow(const QDateTime& now)
{
    if (now == m_index.now())
        return;
    m_index.setNow(now);
    ItemFactsIndex::Change change;
    change.all = true;
    announce(change);
}

void LiveItemIndex::apply(const ChangeNotice& notice)
{
    const ItemFactsIndex::Change change = m_index.apply(notice);
    // One notice can touch both items and other records; the item signals then go out first.
    if (change.itemsChanged())
        announce(change);
    if (!change.others.isEmpty())
        emit recordsChanged(change.others);
}

void LiveItemIndex::announce(const ItemFactsIndex::Change& change)
{
    // When everything may have changed, the counts are dropped and made again by the next
    // counts().
    if (change.all) {
        m_counts.reset();
    } else if (m_counts) {
        // The old facts are taken out and the current ones added. An item that went from valid to
        // expired is counted -1 as it was and +1 as it is; a removed one is only subtracted, a new
        // one only added.
        for (const ItemFacts& f : change.previous)
            m_counts->count(f, -1);
        for (const QUuid& id : change.touched)
            if (const ItemFacts* f = m_index.find(id))
                m_counts->count(*f, 1);
    }
    // The counts are settled by now, so a slot that calls counts() gets the new figures.
    emit factsReplaced(change.previous, change.touched, change.all);
    emit itemsChanged(change.touched, change.all);
}

const SidebarCounts& LiveItemIndex::counts() const
{
    if (!m_counts)
        m_counts = SidebarCounts::of(m_index);
    return *m_counts;
}
