#include "models/LiveItemIndex.h"

#include "analytics/GlobalSearchService.h"
#include "models/StoreReading.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <QHash>

#include <utility>

LiveItemIndex& LiveItemIndex::of(ModelContext* context, const Calendar& calendar)
{
    if (auto* live = context->findChild<LiveItemIndex*>(QString(), Qt::FindDirectChildrenOnly))
        return *live;
    return *new LiveItemIndex(context, calendar);
}

WarrantyItem* LiveItemIndex::findItem(ModelContext& context, const QUuid& id)
{
    if (const auto* live = context.findChild<LiveItemIndex*>(QString(), Qt::FindDirectChildrenOnly)) {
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
    if (std::exchange(m_foldedAhead, true) || !context()->container())
        return;
    auto list = std::make_shared<ListFolds>();
    std::vector<const void*> records;
    std::vector<QUuid> recordIds;
    records.reserve(m_index.all().size());
    recordIds.reserve(m_index.all().size());
    for (const ItemFacts& f : m_index.all()) {
        records.push_back(f.item);
        recordIds.push_back(f.id);
        if (!f.searchTextReady) {
            list->ids.push_back(f.id);
            list->revisions.push_back(f.revision);
        }
    }
    QFuture<void> folding = StoreReading::run(*context()->container(),
        [list, records = std::move(records), recordIds = std::move(recordIds)](
            ModelContext& worker, const StoreReading::Token& token) mutable {
            // Identifiers the store holds twice are left to the search, which reads its own item.
            QHash<QUuid, WarrantyItem*> byId;
            const QList<WarrantyItem*> items = worker.fetch<WarrantyItem>();
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (i % StoreReading::itemsPerSlice == 0 && token.cancelled())
                    return;
                WarrantyItem* item = items[i];
                const auto at = byId.find(item->id());
                if (at == byId.end())
                    byId.insert(item->id(), item);
                else
                    *at = nullptr;
            }
            list->folded.resize(list->ids.size());
            for (size_t i = 0; i < list->ids.size(); ++i) {
                if (i % StoreReading::itemsPerSlice == 0 && token.cancelled())
                    return;
                if (const WarrantyItem* item = byId.value(list->ids[i]))
                    list->folded[i] = TextKit::foldCase(ItemFactsIndex::searchText(*item), list->locale);
                else
                    list->ids[i] = QUuid();
            }
            QList<WarrantyItem*> readFrom;
            readFrom.reserve(qsizetype(recordIds.size()));
            for (const QUuid& id : recordIds)
                readFrom.append(byId.value(id));
            if (!token.cancelled())
                GlobalSearchService::foldAhead(std::move(records), readFrom);
        });
    m_foldsAhead = folding.then(this, [this, done = list] {
        if (done->locale != QLocale())
            return;
        for (size_t i = 0; i < done->ids.size(); ++i) {
            const ItemFacts* f = done->ids[i].isNull() ? nullptr : m_index.find(done->ids[i]);
            if (f && f->revision == done->revisions[i] && !f->searchTextReady) {
                f->foldedSearchText = std::move(done->folded[i]);
                f->searchTextReady = true;
            }
        }
    });
}

void LiveItemIndex::reload(const std::optional<QDateTime>& now)
{
    if (now)
        m_index.setNow(*now);
    m_index.rebuild();
    emit itemsChanged({}, true);
}

void LiveItemIndex::setNow(const QDateTime& now)
{
    if (now == m_index.now())
        return;
    m_index.setNow(now);
    emit itemsChanged({}, true);
}

void LiveItemIndex::apply(const ChangeNotice& notice)
{
    const ItemFactsIndex::Change change = m_index.apply(notice);
    if (change.itemsChanged())
        emit itemsChanged(change.touched, change.all);
    if (!change.others.isEmpty())
        emit recordsChanged(change.others);
}
