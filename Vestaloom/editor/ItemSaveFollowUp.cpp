#include "editor/ItemSaveFollowUp.h"

#include "defaults/UserDefaults.h"
#include "editor/ItemFormLog.h"
#include "files/WidgetCenter.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationManager.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SlicedRead.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "plans/WidgetSnapshotStore.h"
#include "shell/AppServices.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QLocale>
#include <QPointer>
#include <QSet>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
}

ItemSaveFollowUp::~ItemSaveFollowUp()
{
    ++*m_latest;
    m_lastWork.waitForFinished();
}

namespace
{
// Every item's reminder plans and currency code, read a slice at a time through a context of this
// thread's own, made and dropped here; nothing once `stop` answers true between two slices.
std::optional<std::pair<QList<WarrantyNotificationPlan>, QStringList>> readPlans(ModelContainer* container,
    const QDateTime& now, const Calendar& calendar, int itemsPerSlice, const std::function<bool()>& stop)
{
    QList<WarrantyNotificationPlan> plans;
    QStringList currencies;
    QSet<QString> codes;
    try {
        const std::unique_ptr<ModelContext> reader = container->newContext();
        SlicedRead read(*reader, WarrantyItem::descriptor(), itemsPerSlice);
        currencies.reserve(qsizetype(read.count()));
        while (read.next()) {
            if (stop())
                return std::nullopt;
            const QList<WarrantyItem*> slice = reader->fetch<WarrantyItem>();
            plans.append(WarrantyNotificationPlanner::plans(slice, now, calendar));
            for (const WarrantyItem* item : slice) {
                // A copy of each code, once: the list must not hold the records' own strings,
                // spread over the memory every slice is read into.
                const QString code = item->currency();
                auto known = codes.constFind(code);
                if (known == codes.cend())
                    known = codes.insert(QString(code.constData(), code.size()));
                currencies.append(*known);
            }
        }
    } catch (const std::exception& error) {
        qCCritical(Log::itemForm(), "Notification reschedule failed after save: %s",
            qUtf8Printable(Log::priv(errorDescription(error))));
        return std::nullopt;
    }
    WarrantyNotificationPlanner::order(plans);
    return std::pair { std::move(plans), std::move(currencies) };
}

// The slices read are freed on this worker: without a trim, the pages they filled would stay with
// this thread's heap for the rest of the session.
void giveBackReadMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
} // namespace

QFuture<void> ItemSaveFollowUp::run(const QDateTime& now, const Calendar& calendar)
{
    const quint64 generation = ++*m_latest;
    // The snapshot reads the window's kept facts, brought up to date by the change notices: a pass
    // over them here costs less than reading every item again for it.
    WidgetSnapshot snapshot;
    if (m_sinks.writeSnapshot)
        snapshot = WidgetSnapshot::make(LiveItemIndex::of(&m_context, calendar).index(), now, 5);
    // The reminders' own queue is the one serial worker: one follow-up at a time, in the order
    // asked, and the reschedule it hands on runs there next.
    QFuture<std::optional<QStringList>> work = DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications,
        [container = m_context.container(), now, calendar, snapshot = std::move(snapshot), sinks = m_sinks,
            latest = m_latest, generation] {
            const auto superseded = [&] { return latest->load() != generation; };
            std::optional<QStringList> currencies;
            if ((sinks.reschedule || sinks.rememberCurrencies) && !superseded()) {
                if (auto read = readPlans(container, now, calendar, itemsPerSlice, superseded)) {
                    if (sinks.reschedule)
                        sinks.reschedule(read->first, calendar);
                    currencies = std::move(read->second);
                }
                giveBackReadMemory();
            }
            if (sinks.writeSnapshot)
                sinks.writeSnapshot(snapshot);
            return currencies;
        });
    m_lastWork = work;
    work.then(this, [remember = m_sinks.rememberCurrencies](const std::optional<QStringList>& currencies) {
        if (remember && currencies)
            remember(*currencies);
    });
    return QFuture<void>(work);
}
