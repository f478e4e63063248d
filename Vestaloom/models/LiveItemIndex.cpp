#include "models/LiveItemIndex.h"

#include "analytics/GlobalSearchService.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"

#include <QTimer>
#include <utility>

LiveItemIndex& LiveItemIndex::of(ModelContext* context, const Calendar& calendar)
{
    if (auto* live = context->findChild<LiveItemIndex*>(QString(), Qt::FindDirectChildrenOnly))
        return *live;
    return *new LiveItemIndex(context, calendar);
}

LiveItemIndex::LiveItemIndex(ModelContext* context, const Calendar& calendar)
    : QObject(context)
    , m_index(context, calendar)
{
    m_index.rebuild();
    connect(context, &ModelContext::didSave, this, &LiveItemIndex::apply);
    connect(context, &ModelContext::objectsDidChange, this, &LiveItemIndex::apply);
}

void LiveItemIndex::foldSearchTextsAhead()
{
    if (std::exchange(m_foldedAhead, true))
        return;
    m_index.foldSearchTextsAhead();
    // Each gathering holds this thread a while: input that comes meanwhile is answered between
    // the two, not after both.
    QTimer::singleShot(0, this, [this] { GlobalSearchService::foldAhead(m_index.items()); });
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
