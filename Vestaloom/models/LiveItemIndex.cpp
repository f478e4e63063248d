#include "models/LiveItemIndex.h"

#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"

LiveItemIndex::LiveItemIndex(ModelContext* context, const Calendar& calendar, QObject* parent)
    : QObject(parent)
    , m_index(context, calendar)
{
    m_index.rebuild();
    connect(context, &ModelContext::didSave, this, &LiveItemIndex::apply);
    connect(context, &ModelContext::objectsDidChange, this, &LiveItemIndex::apply);
}

void LiveItemIndex::reload(const std::optional<QDateTime>& now)
{
    if (now && *now != m_index.now())
        m_index.setNow(*now);
    else
        m_index.rebuild();
    emit itemsChanged({}, true);
}

void LiveItemIndex::apply(const ChangeNotice& notice)
{
    static const QString itemEntity = QStringLiteral("WarrantyItem");
    // Records whose saved search rows and sidebar counts are read but no item fact depends on.
    static const QSet<QString> independent { QStringLiteral("SavedItemFilter"), QStringLiteral("RepairCase"),
        QStringLiteral("RepairCaseEvent"), QStringLiteral("Buyer") };
    QSet<QUuid> touched;
    QSet<QString> others;
    bool all = false;
    for (const ChangeNotice::Entry& e : notice.entries) {
        if (e.entity->name == itemEntity)
            touched.insert(e.id);
        else {
            others.insert(e.entity->name);
            if (!independent.contains(e.entity->name))
                all = true;
        }
    }
    if (all)
        m_index.rebuild();
    else
        m_index.refresh(touched);
    if (all || !touched.isEmpty())
        emit itemsChanged(touched, all);
    if (!others.isEmpty())
        emit recordsChanged(others);
}
