#include "editor/ItemSaveFollowUp.h"

#include "defaults/UserDefaults.h"
#include "editor/ItemFormLog.h"
#include "files/WidgetCenter.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationManager.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ChangeNotice.h"
#include "persistence/LinkedRecords.h"
#include "persistence/ModelContainer.h"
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

ItemSaveFollowUp::~ItemSaveFollowUp()
{
    m_lastWork.waitForFinished();
}

void ItemSaveFollowUp::take(const ChangeNotice& notice)
{
    if (!m_built)
        return;
    const EntityDescriptor& items = WarrantyItem::descriptor();
    for (const ChangeNotice::Entry& e : notice.entries) {
        if (e.entity == &items) {
            m_pending.insert(e.id, e.kind == ChangeNotice::Kind::Deleted ? nullptr : e.object);
            continue;
        }
        // A warranty, a contract or a reference row: the items it is linked with read it.
        if (e.object)
            forEachLinked(*e.object, items, [this](const PersistentModel* item) {
                m_pending.insert(static_cast<const WarrantyItem*>(item)->id(), item);
            });
    }
}

QFuture<void> ItemSaveFollowUp::run(const QDateTime& now, const Calendar& calendar)
{
    // What the worker's copies miss: a copy of each item changed since, null for a deleted one;
    // or nothing at all when the worker reads every item itself.
    const bool readAll = !m_built || m_pending.size() > maxCopiesPerRun;
    Items changed;
    if (!readAll) {
        changed.reserve(m_pending.size());
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            changed.insert(it.key(),
                !it.value() || it.value()->isDeleted()
                    ? nullptr
                    : std::make_shared<const DetachedItem>(*static_cast<const WarrantyItem*>(it.value())));
    }
    m_pending.clear();
    m_built = true;
    const quint64 generation = ++*m_latest;
    // The snapshot reads the window's kept facts, brought up to date by the same change notices:
    // a pass over them here costs less than handing the worker its own reading of every item.
    WidgetSnapshot snapshot;
    if (m_sinks.writeSnapshot)
        snapshot = WidgetSnapshot::make(LiveItemIndex::of(&m_context, calendar).index(), now, 5);
    // The reminders' own queue is the one serial worker: one follow-up at a time, in the order
    // asked, and the reschedule it hands on runs there next.
    QFuture<QStringList> work = DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications,
        [kept = m_kept, container = m_context.container(), readAll, changed = std::move(changed), now, calendar,
            snapshot = std::move(snapshot), sinks = m_sinks, latest = m_latest, generation] {
            kept->update(container, readAll, changed);
            QList<WarrantyItem*> list;
            QStringList currencies;
            list.reserve(kept->items.size());
            currencies.reserve(kept->items.size());
            for (const std::shared_ptr<const DetachedItem>& copy : std::as_const(kept->items)) {
                list.append(const_cast<WarrantyItem*>(copy->item())); // read only, here alone
                currencies.append(copy->item()->currency());
            }
            if (sinks.reschedule && kept->built && latest->load() == generation)
                sinks.reschedule(WarrantyNotificationPlanner::plans(list, now, calendar), calendar);
            if (sinks.writeSnapshot)
                sinks.writeSnapshot(snapshot);
            return currencies;
        });
    m_lastWork = work;
    work.then(this, [remember = m_sinks.rememberCurrencies](const QStringList& currencies) {
        if (remember)
            remember(currencies);
    });
    return QFuture<void>(work);
}

void ItemSaveFollowUp::Kept::update(ModelContainer* container, bool readAll, const Items& changed)
{
    if (readAll || !built) { // a read that failed is tried again
        built = false;
        items.clear();
        try {
            // Read through a context of this thread's own, made and dropped here.
            const std::unique_ptr<ModelContext> reader = container->newContext();
            const ModelContext::ObjectsView<WarrantyItem> all = reader->fetchAll<WarrantyItem>();
            items.reserve(all.size());
            for (qsizetype i = 0; i < all.size(); ++i)
                items.insert(all[i]->id(), std::make_shared<const DetachedItem>(*all[i]));
            built = true;
        } catch (const std::exception& error) {
            qCCritical(Log::itemForm(), "Notification reschedule failed after save: %s",
                qUtf8Printable(Log::priv(errorDescription(error))));
        }
    }
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        if (it.value())
            items.insert(it.key(), it.value());
        else
            items.remove(it.key());
    }
}
