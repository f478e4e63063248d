// ItemSaveFollowUp: after an item's save, the reminders planned and the widget snapshot written off the window's
// thread.
#pragma once

#include "calendar/Calendar.h"
#include "editor/DetachedItem.h"
#include "plans/WarrantyNotificationPlan.h"
#include "plans/WidgetSnapshot.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>

class ModelContext;
struct AppServices;
struct ChangeNotice;

// One per main context, its child, made on first use by of(). It keeps a DetachedItem of every
// item of the context, made once on the first run() and then only again for the items a change
// notice names (an item, or a record linked with items). run() is the window's whole share: it
// takes in the pending changes, makes the widget snapshot from the context's kept facts
// (LiveItemIndex), and hands it with the copies, the instant and the calendar, all plain values,
// to the one serial worker of the process, which makes the reminder plans with the core's own
// rules and gives both to the sinks.
//
// On the worker the follow-ups run one at a time in the order asked. A follow-up whose plans a
// newer one, already asked, will replace skips them; its snapshot is still made and written, so
// every snapshot write happens, in order.
class ItemSaveFollowUp : public QObject
{
    Q_OBJECT
public:
    using Items = QHash<QUuid, std::shared_ptr<const DetachedItem>>;
    struct Sinks {
        // On the worker, in the order of the follow-ups.
        std::function<void(const QList<WarrantyNotificationPlan>& plans, const Calendar& calendar)> reschedule;
        std::function<void(const WidgetSnapshot& snapshot)> writeSnapshot;
        // On the window's thread, once the worker has read them: every item's currency code.
        std::function<void(const QStringList& currencies)> rememberCurrencies;
    };

    // The follow-up of the context, made on first use; sinks(services) the first time when the
    // services are given.
    static ItemSaveFollowUp* of(ModelContext& context);
    static ItemSaveFollowUp* of(AppServices& services);
    // The application's sinks: the notifications queue, the widget's queue, the user defaults.
    static Sinks sinks(AppServices& services);

    explicit ItemSaveFollowUp(ModelContext& context);

    void setSinks(Sinks sinks) { m_sinks = std::move(sinks); }
    // Gathers on this thread and posts; the future finishes once the worker has handed the plans
    // and the snapshot to their sinks (the currencies follow on a later turn of this thread). A
    // context that cannot be read is logged, and nothing is posted.
    QFuture<void> run(const QDateTime& now, const Calendar& calendar);
    // The copies kept now (after the last run()).
    const Items& items() const { return m_items; }

private:
    void take(const ChangeNotice& notice);
    bool gather();

    ModelContext& m_context;
    Sinks m_sinks;
    Items m_items;
    bool m_built = false;
    // Named by notices since the last run: the object to copy again, or null for a deleted item.
    QHash<QUuid, const PersistentModel*> m_pending;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
};
