// ItemSaveFollowUp: after an item's save, the reminders planned and the widget snapshot written off the window's
// thread.
#pragma once

#include "calendar/Calendar.h"
#include "plans/WarrantyNotificationPlan.h"
#include "plans/WidgetSnapshot.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ModelContext;
struct AppServices;

// One per main context, its child, made on first use by of(). run() is the window's whole share:
// it gathers the widget snapshot from a tally kept over the context's kept facts (LiveItemIndex),
// proportional to what changed since the last follow-up, reads the reminders
// of the items changed since the last follow-up (a few, from the context's own records) and hands
// them, with the instant and the calendar, all plain values, to the one serial worker of the
// process. The worker keeps every item's reminders in a compact form (fire dates and the texts
// they need, only those still to come) and its currency: the first follow-up (or prepare(), ahead of
// it) reads the store a slice of items at a time through a context of its own to make them, the next ones only put the
// changed items in. A change the kept facts cannot place, another calendar or an earlier instant
// reads the store again. The plans are made from what is kept with the core's own rules.
//
// On the worker the follow-ups run one at a time in the order asked. A follow-up whose plans a
// newer one, already asked, will replace skips them and stops reading the store; its snapshot is
// still written, so every snapshot write happens, in order.
class ItemSaveFollowUp : public QObject
{
    Q_OBJECT
public:
    struct Sinks {
        // On the worker, in the order of the follow-ups.
        std::function<void(const QList<WarrantyNotificationPlan>& plans, const Calendar& calendar)> reschedule;
        std::function<void(const WidgetSnapshot& snapshot)> writeSnapshot;
        // On the window's thread, once the worker has read them: the park's currency
        // (VestaloomDisplayFormatting::dominantCurrency of every item's code in the default locale)
        // and how many items' codes it counted, both worked out on the worker; not for a follow-up
        // superseded before its reading ended.
        std::function<void(const QString& parkCurrency, qsizetype itemsCounted)> rememberParkCurrency;
    };

    // The follow-up of the context, made on first use; sinks(services) the first time when the
    // services are given.
    static ItemSaveFollowUp* of(ModelContext& context);
    static ItemSaveFollowUp* of(AppServices& services);
    // The application's sinks: the notifications queue, the widget's queue, the user defaults.
    static Sinks sinks(AppServices& services);

    explicit ItemSaveFollowUp(ModelContext& context);
    // Stops the worker's reading at its next slice and waits for it: its context must not
    // outlive the container.
    ~ItemSaveFollowUp() override;

    void setSinks(Sinks sinks) { m_sinks = std::move(sinks); }
    // Gathers on this thread and posts; the future finishes once the worker has handed the plans
    // and the snapshot to their sinks (the currencies follow on a later turn of this thread). A
    // store the worker cannot read is logged, and no plans are made from it.
    QFuture<void> run(const QDateTime& now, const Calendar& calendar);
    // Makes ahead what the first run() would make: on this thread the snapshot's tally over the
    // kept facts, on the worker every item's reminders read from the store as at `now`; and starts
    // following the changes. A run() asked meanwhile stops that reading and makes its own.
    void prepare(const QDateTime& now, const Calendar& calendar);

    // Items the worker reads at a time: a few megabytes of records at most.
    static constexpr int itemsPerSlice = 2000;

private:
    struct KeptReminders;
    struct ItemChange;

    // Notes the items the kept facts say changed, whose reminders the next run() hands on.
    void follow(const Calendar& calendar);
    std::vector<ItemChange> takeChanges(const Calendar& calendar);

    ModelContext& m_context;
    Sinks m_sinks;
    bool m_following = false;
    QSet<QUuid> m_changed;
    bool m_allChanged = false;
    // The snapshot's tally over the kept facts, made at the first follow-up that writes one and
    // kept in step with their changes; dropped when every item changed.
    std::optional<WidgetSnapshot::Tally> m_tally;
    // Only the worker reads or changes it once made.
    std::shared_ptr<KeptReminders> m_kept;
    struct Currencies {
        QString park;
        qsizetype counted = 0;
    };
    QFuture<std::optional<Currencies>> m_lastWork; // nothing read when superseded or failed
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
};
