#include "editor/ItemSaveFollowUp.h"

#include "defaults/UserDefaults.h"
#include "editor/ItemFormLog.h"
#include "files/WidgetCenter.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationManager.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "plans/WidgetSnapshotStore.h"
#include "shell/AppServices.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QLocale>
#include <QPointer>

ItemSaveFollowUp* ItemSaveFollowUp::of(ModelContext& context)
{
    if (auto* existing = context.findChild<ItemSaveFollowUp*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ItemSaveFollowUp(context);
}

ItemSaveFollowUp* ItemSaveFollowUp::of(AppServices& services)
{
    const bool made = !services.context->findChild<ItemSaveFollowUp*>(QString(), Qt::FindDirectChildrenOnly);
    ItemSaveFollowUp* followUp = of(*services.context);
    if (made)
        followUp->setSinks(sinks(services));
    return followUp;
}

ItemSaveFollowUp::Sinks ItemSaveFollowUp::sinks(AppServices& services)
{
    Sinks sinks;
    sinks.reschedule = [manager = NotificationManager()](const QList<WarrantyNotificationPlan>& plans,
                           const Calendar& calendar) { manager.reschedule(plans, calendar); };
    sinks.writeSnapshot = [](const WidgetSnapshot& snapshot) {
        DesktopServiceFiles::post(DesktopServiceFiles::Queue::widget, [snapshot] {
            if (WidgetSnapshotStore::write(snapshot))
                WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
        });
    };
    sinks.rememberCurrencies = [defaults = QPointer<UserDefaults>(services.defaults)](const QStringList& codes) {
        if (defaults)
            VestaloomDisplayFormatting::rememberParkCurrency(codes, *defaults, QLocale());
    };
    return sinks;
}

ItemSaveFollowUp::ItemSaveFollowUp(ModelContext& context)
    : QObject(&context)
    , m_context(context)
{
    connect(&context, &ModelContext::didSave, this, &ItemSaveFollowUp::take);
    connect(&context, &ModelContext::objectsDidChange, this, &ItemSaveFollowUp::take);
}

void ItemSaveFollowUp::take(const ChangeNotice& notice)
{
    if (!m_built)
        return;
    const EntityDescriptor& items = WarrantyItem::descriptor();
    const auto named = [this](const PersistentModel* item) {
        if (item)
            m_pending.insert(static_cast<const WarrantyItem*>(item)->id(), item);
    };
    for (const ChangeNotice::Entry& e : notice.entries) {
        if (e.entity == &items) {
            m_pending.insert(e.id, e.kind == ChangeNotice::Kind::Deleted ? nullptr : e.object);
            continue;
        }
        // A warranty, a contract or a reference row: the items it is linked with read it.
        if (!e.object)
            continue;
        for (size_t i = 0; i < e.entity->properties.size(); ++i) {
            const PropertyDescriptor& p = e.entity->properties[i];
            if (!p.isRelationship() || !p.targetEntity || &p.targetEntity() != &items)
                continue;
            if (p.type == PropertyType::ToOne)
                named(e.object->toOne(int(i)));
            else
                for (const PersistentModel* item : e.object->toMany(int(i)))
                    named(item);
        }
    }
}

bool ItemSaveFollowUp::gather()
{
    if (!m_built) {
        QList<WarrantyItem*> all;
        try {
            all = m_context.fetch<WarrantyItem>();
        } catch (const std::exception& error) {
            qCCritical(Log::itemForm(), "Notification reschedule failed after save: %s",
                qUtf8Printable(Log::priv(errorDescription(error))));
            return false;
        }
        m_items.reserve(all.size());
        for (const WarrantyItem* item : all)
            m_items.insert(item->id(), std::make_shared<const DetachedItem>(*item));
        m_built = true;
        m_pending.clear();
        return true;
    }
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (!it.value() || it.value()->isDeleted())
            m_items.remove(it.key());
        else
            m_items.insert(
                it.key(), std::make_shared<const DetachedItem>(*static_cast<const WarrantyItem*>(it.value())));
    }
    m_pending.clear();
    return true;
}

QFuture<void> ItemSaveFollowUp::run(const QDateTime& now, const Calendar& calendar)
{
    if (!gather())
        return QtFuture::makeReadyFuture();
    const quint64 generation = ++*m_latest;
    // The snapshot reads the window's kept facts, brought up to date by the same change notices:
    // a pass over them here costs less than handing the worker its own reading of every item.
    WidgetSnapshot snapshot;
    if (m_sinks.writeSnapshot)
        snapshot = WidgetSnapshot::make(LiveItemIndex::of(&m_context, calendar).index(), now, 5);
    // The reminders' own queue is the one serial worker: one follow-up at a time, in the order
    // asked, and the reschedule it hands on runs there next.
    QFuture<QStringList> work = DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications,
        [items = m_items, now, calendar, snapshot = std::move(snapshot), sinks = m_sinks, latest = m_latest,
            generation] {
            QList<WarrantyItem*> list;
            QStringList currencies;
            list.reserve(items.size());
            currencies.reserve(items.size());
            for (const std::shared_ptr<const DetachedItem>& copy : items) {
                list.append(const_cast<WarrantyItem*>(copy->item())); // read only, here alone
                currencies.append(copy->item()->currency());
            }
            if (sinks.reschedule && latest->load() == generation)
                sinks.reschedule(WarrantyNotificationPlanner::plans(list, now, calendar), calendar);
            if (sinks.writeSnapshot)
                sinks.writeSnapshot(snapshot);
            return currencies;
        });
    work.then(this, [remember = m_sinks.rememberCurrencies](const QStringList& currencies) {
        if (remember)
            remember(currencies);
    });
    return QFuture<void>(work);
}
