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

class ModelContainer;
class ModelContext;
struct AppServices;
struct ChangeNotice;

// One per main context, its child, made on first use by of(). The worker keeps a DetachedItem of
// every item of the store: the first run() has the worker read them all through a context of its
// own, so that the window's thread never copies the whole park; later runs hand it copies of only
// the items a change notice named since (an item, or a record linked with items), or have it read
// the store again when a notice named too many to copy in a frame. run() is the window's whole
// share: it copies those items, makes the widget snapshot from the context's kept facts
// (LiveItemIndex), and hands them with the instant and the calendar, all plain values, to the one
// serial worker of the process, which makes the reminder plans with the core's own rules and gives
// both to the sinks.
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
    // Waits for the worker's last follow-up: it may be reading the store through a context of
    // its own, which must not outlive the container.
    ~ItemSaveFollowUp() override;

    void setSinks(Sinks sinks) { m_sinks = std::move(sinks); }
    // Gathers on this thread and posts; the future finishes once the worker has handed the plans
    // and the snapshot to their sinks (the currencies follow on a later turn of this thread). A
    // store the worker cannot read is logged, and no plans are made from it.
    QFuture<void> run(const QDateTime& now, const Calendar& calendar);
    // The copies the worker keeps; read only once the last run()'s future has finished.
    const Items& items() const { return m_kept->items; }

    // Above this many items named since the last run, the worker reads the store again instead.
    static constexpr qsizetype maxCopiesPerRun = 500;

private:
    struct Kept {
        Items items;
        bool built = false;

        // On the worker: every item read again from the store when asked or while no read has
        // succeeded (a failure is logged, and `built` stays false), then the changed copies taken in.
        void update(ModelContainer* container, bool readAll, const Items& changed);
    };
    void take(const ChangeNotice& notice);

    ModelContext& m_context;
    Sinks m_sinks;
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>(); // the worker's alone while it runs
    bool m_built = false; // a first run was asked for
    QFuture<QStringList> m_lastWork;
    // Named by notices since the last run: the object to copy again, or null for a deleted item.
    QHash<QUuid, const PersistentModel*> m_pending;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
};
