#include "editor/ItemSaveFollowUp.h"

#include "defaults/UserDefaults.h"
#include "editor/ItemFormLog.h"
#include "files/WidgetCenter.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationManager.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/FreshMemory.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SlicedRead.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "plans/WidgetSnapshotStore.h"
#include "shell/AppServices.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>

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
    sinks.reschedule
        = [manager = NotificationManager()](const QList<WarrantyNotificationPlan>& plans, const Calendar& calendar) {
              manager.reschedule(plans, calendar);
              // Next on the same serial queue: once the requests are written and dropped.
              DesktopServiceFiles::post(DesktopServiceFiles::Queue::notifications, giveBackFreedMemory);
          };
    sinks.writeSnapshot = [](const WidgetSnapshot& snapshot) {
        DesktopServiceFiles::post(DesktopServiceFiles::Queue::widget, [snapshot] {
            if (WidgetSnapshotStore::write(snapshot))
                WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
        });
    };
    sinks.rememberParkCurrency
        = [defaults = QPointer<UserDefaults>(services.defaults)](const QString& parkCurrency, qsizetype) {
              if (defaults)
                  defaults->set(VestaloomDisplayFormatting::parkCurrencyKey, parkCurrency);
          };
    return sinks;
}

// One item as the worker keeps it: its currency and its reminders still to come, the title only
// when some are left.
struct ItemSaveFollowUp::ItemChange {
    QUuid id;
    std::optional<WarrantyNotificationPlanner::ItemReminders> reminders; // none: the item is gone
    QString currency;
};

// Every item's reminders and currency, in the store's order of items, in a few large blocks: a
// row per item, one table of reminders and one of titles, which a change appends to (the rows
// replaced are dropped once they make half of a table). Small blocks, one per item, made while
// the slices are read would keep the memory of every slice in use.
struct ItemSaveFollowUp::KeptReminders {
    // A reminder whose fire date is its instant and its offset from UTC.
    struct Reminder {
        qint64 fireMs = 0;
        qint64 leadDays = 0;
        QUuid reference;
        qint32 offsetSeconds = 0;
        quint32 provider = 0;
        WarrantyNotificationPlanner::ItemReminder::Kind kind {};
    };
    struct Item {
        QUuid id;
        quint32 title = 0; // in `titles`, with titleLength
        quint32 titleLength = 0;
        quint32 firstReminder = 0; // in `reminders`, with reminderCount
        quint32 reminderCount = 0;
        quint32 currency = 0;
    };

    // False until a reading of the store, and again once it no longer stands for the store.
    bool ready = false;
    Calendar calendar;
    QDateTime keptAfter; // every reminder firing after it is kept, and no other
    std::vector<Item> items;
    std::vector<Reminder> reminders;
    QString titles;
    size_t droppedReminders = 0;
    qsizetype droppedTitles = 0;
    QStringList texts; // currencies and providers, each once
    QHash<QString, quint32> textAt;

    quint32 own(const QString& text)
    {
        if (const auto known = textAt.constFind(text); known != textAt.cend())
            return *known;
        const QString copy(text.constData(), text.size());
        texts.append(copy);
        return textAt.insert(copy, quint32(texts.size() - 1)).value();
    }

    Item keep(const WarrantyNotificationPlanner::ItemReminders& item, const QString& currency)
    {
        Item kept { item.itemId, 0, 0, quint32(reminders.size()), 0, own(currency) };
        for (const WarrantyNotificationPlanner::ItemReminder& r : item.reminders) {
            if (r.fireDate <= keptAfter)
                continue;
            reminders.push_back({ r.fireDate.toMSecsSinceEpoch(), r.leadDays, r.reference, r.fireDate.offsetFromUtc(),
                own(r.provider), r.kind });
            ++kept.reminderCount;
        }
        if (kept.reminderCount > 0) {
            kept.title = quint32(titles.size());
            kept.titleLength = quint32(item.title.size());
            titles.append(item.title);
        }
        return kept;
    }

    void clear()
    {
        items = {};
        reminders = {};
        titles = QString();
        texts.clear();
        textAt.clear();
        droppedReminders = 0;
        droppedTitles = 0;
    }

    // Reads every item of the store a slice at a time through a context of this thread's own,
    // made and dropped here; false when `stop` answers true between two slices or the store cannot
    // be read. A store that holds an identifier twice is read but not ready: a change could not say
    // which of the two it is about.
    bool read(ModelContainer* container, const QDateTime& now, const Calendar& readIn, int itemsPerSlice,
        const std::function<bool()>& stop)
    {
        ready = false;
        clear();
        calendar = readIn;
        keptAfter = now;
        try {
            const std::unique_ptr<ModelContext> reader = container->newContext();
            SlicedRead read(*reader, WarrantyItem::descriptor(), itemsPerSlice);
            items.reserve(size_t(read.count()));
            QSet<QUuid> ids;
            bool twice = false;
            while (read.next()) {
                if (stop()) {
                    clear();
                    return false;
                }
                for (const WarrantyItem* item : reader->fetch<WarrantyItem>()) {
                    items.push_back(keep(WarrantyNotificationPlanner::reminders(*item, calendar), item->currency()));
                    if (!twice && ids.contains(item->id()))
                        twice = true;
                    else
                        ids.insert(item->id());
                }
            }
            reminders.shrink_to_fit();
            titles.squeeze();
            ready = !twice;
            return true;
        } catch (const std::exception& error) {
            clear();
            qCCritical(Log::itemForm(), "Notification reschedule failed after save: %s",
                qUtf8Printable(Log::priv(errorDescription(error))));
            return false;
        }
    }

    // Room for `more` entries in a table made to its size by the reading: grown by a sixteenth
    // rather than doubled, which would keep as much again of a large park's tables for a few
    // changed items.
    template <class Table> static void roomFor(Table& table, qsizetype more)
    {
        const qsizetype size = qsizetype(table.size());
        if (size + more > qsizetype(table.capacity()))
            table.reserve(decltype(table.capacity())(size + more + size / 16));
    }

    void drop(const Item& item)
    {
        droppedReminders += item.reminderCount;
        droppedTitles += item.titleLength;
    }

    // The tables without the rows of replaced or removed items, once those make half of one.
    void compact()
    {
        if (droppedReminders * 2 <= reminders.size() && droppedTitles * 2 <= titles.size())
            return;
        std::vector<Reminder> keptReminders;
        keptReminders.reserve(reminders.size() - droppedReminders);
        QString keptTitles;
        keptTitles.reserve(titles.size() - droppedTitles);
        for (Item& item : items) {
            const quint32 first = quint32(keptReminders.size());
            keptReminders.insert(keptReminders.end(), reminders.begin() + item.firstReminder,
                reminders.begin() + item.firstReminder + item.reminderCount);
            item.firstReminder = first;
            const quint32 title = quint32(keptTitles.size());
            keptTitles.append(QStringView(titles).mid(item.title, item.titleLength));
            item.title = title;
        }
        reminders = std::move(keptReminders);
        titles = std::move(keptTitles);
        droppedReminders = 0;
        droppedTitles = 0;
    }

    void apply(std::vector<ItemChange>& changes)
    {
        // A look through the items costs less than a table of them for the few of a save.
        QHash<QUuid, size_t> at;
        if (changes.size() > 16) {
            for (size_t i = 0; i < items.size(); ++i)
                at.insert(items[i].id, i);
        }
        const auto find = [&](const QUuid& id) -> std::optional<size_t> {
            if (!at.isEmpty()) {
                const auto it = at.constFind(id);
                return it == at.cend() ? std::nullopt : std::optional<size_t>(*it);
            }
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].id == id)
                    return i;
            }
            return std::nullopt;
        };
        std::vector<size_t> gone;
        for (const ItemChange& change : changes) {
            if (change.reminders) {
                roomFor(reminders, qsizetype(change.reminders->reminders.size()));
                roomFor(titles, change.reminders->title.size());
            }
            const std::optional<size_t> i = find(change.id);
            if (!change.reminders) {
                if (i)
                    gone.push_back(*i);
            } else if (i) {
                drop(items[*i]);
                items[*i] = keep(*change.reminders, change.currency);
            } else {
                // A new item's row comes after every other one.
                roomFor(items, 1);
                items.push_back(keep(*change.reminders, change.currency));
                if (!at.isEmpty())
                    at.insert(change.id, items.size() - 1);
            }
        }
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        for (auto i = gone.rbegin(); i != gone.rend(); ++i) {
            drop(items[*i]);
            items.erase(items.begin() + qsizetype(*i));
        }
        compact();
    }

    QList<WarrantyNotificationPlan> plans(const QDateTime& now) const
    {
        const qint64 nowMs = now.toMSecsSinceEpoch();
        QList<WarrantyNotificationPlan> plans;
        WarrantyNotificationPlanner::ItemReminders item;
        for (const Item& kept : items) {
            const auto first = reminders.begin() + kept.firstReminder;
            const auto last = first + kept.reminderCount;
            if (std::none_of(first, last, [&](const Reminder& r) { return r.fireMs > nowMs; }))
                continue;
            item.itemId = kept.id;
            item.title = QStringView(titles).mid(kept.title, kept.titleLength).toString();
            item.reminders.clear();
            for (auto r = first; r != last; ++r)
                item.reminders.push_back({ r->kind, r->leadDays,
                    QDateTime::fromMSecsSinceEpoch(r->fireMs, Qt::OffsetFromUTC, r->offsetSeconds), r->reference,
                    texts.value(r->provider) });
            WarrantyNotificationPlanner::appendPlans(plans, item, now);
        }
        WarrantyNotificationPlanner::order(plans);
        return plans;
    }

    QStringList currencies() const
    {
        QStringList codes;
        codes.reserve(qsizetype(items.size()));
        for (const Item& item : items)
            codes.append(texts.value(item.currency));
        return codes;
    }
};

ItemSaveFollowUp::ItemSaveFollowUp(ModelContext& context)
    : QObject(&context)
    , m_context(context)
    , m_kept(std::make_shared<KeptReminders>())
{
}

ItemSaveFollowUp::~ItemSaveFollowUp()
{
    ++*m_latest;
    m_lastWork.waitForFinished();
}

void ItemSaveFollowUp::follow(const Calendar& calendar)
{
    if (std::exchange(m_following, true))
        return;
    // Changes before the first follow-up are in the store the worker reads for it.
    LiveItemIndex& live = LiveItemIndex::of(&m_context, calendar);
    connect(&live, &LiveItemIndex::factsReplaced, this,
        [this, &live](const std::vector<ItemFacts>& previous, const QSet<QUuid>& touched, bool all) {
            if (all) {
                m_allChanged = true;
                m_tally.reset();
                return;
            }
            m_changed.unite(touched);
            if (m_tally)
                m_tally->replace(live.index(), previous, touched);
        });
}

std::vector<ItemSaveFollowUp::ItemChange> ItemSaveFollowUp::takeChanges(const Calendar& calendar)
{
    std::vector<ItemChange> changes;
    const ItemFactsIndex& index = LiveItemIndex::of(&m_context, calendar).index();
    changes.reserve(size_t(m_changed.size()));
    for (const QUuid& id : std::as_const(m_changed)) {
        const ItemFacts* facts = index.find(id);
        if (facts && facts->item)
            changes.push_back(
                { id, WarrantyNotificationPlanner::reminders(*facts->item, calendar), facts->item->currency() });
        else
            changes.push_back({ id, std::nullopt, {} });
    }
    m_changed.clear();
    return changes;
}

void ItemSaveFollowUp::prepare(const QDateTime& now, const Calendar& calendar)
{
    follow(calendar);
    if (m_sinks.writeSnapshot && !m_tally)
        m_tally.emplace(LiveItemIndex::of(&m_context, calendar).index());
    if (!m_sinks.reschedule && !m_sinks.rememberParkCurrency)
        return;
    // Read while the window is idle rather than at the first save, which would otherwise keep the
    // memory of that reading beside what the window holds then. Changes saved meanwhile are
    // followed already: the first run() puts them in.
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::notifications,
        [container = m_context.container(), now, calendar, latest = m_latest, generation = m_latest->load(),
            kept = m_kept] {
            if (kept->ready || latest->load() != generation)
                return;
            kept->read(container, now, calendar, itemsPerSlice, [&] { return latest->load() != generation; });
            if (!kept->ready)
                kept->clear();
            giveBackFreedMemory();
        });
}

QFuture<void> ItemSaveFollowUp::run(const QDateTime& now, const Calendar& calendar)
{
    const quint64 generation = ++*m_latest;
    follow(calendar);
    // The snapshot reads the window's kept facts, brought up to date by the change notices, here
    // where they live; the deadlines that may be listed are put in order on the worker.
    WidgetSnapshot::Gathered snapshot;
    if (m_sinks.writeSnapshot) {
        const ItemFactsIndex& index = LiveItemIndex::of(&m_context, calendar).index();
        if (!m_tally)
            m_tally.emplace(index);
        snapshot = m_tally->gather(index, now, 5);
    }
    const bool readAll = std::exchange(m_allChanged, false);
    std::vector<ItemChange> changes = takeChanges(calendar);
    // The reminders' own queue is the one serial worker: one follow-up at a time, in the order
    // asked, and the reschedule it hands on runs there next.
    QFuture<std::optional<Currencies>> work = DesktopServiceFiles::run(DesktopServiceFiles::Queue::notifications,
        [container = m_context.container(), now, calendar, snapshot = std::move(snapshot), sinks = m_sinks,
            latest = m_latest, generation, kept = m_kept, readAll, changes = std::move(changes)]() mutable {
            const auto superseded = [&] { return latest->load() != generation; };
            std::optional<Currencies> currencies;
            if (sinks.reschedule || sinks.rememberParkCurrency) {
                // The changes are put in even when superseded: the next follow-up names only its own.
                if (readAll || kept->calendar != calendar || now < kept->keptAfter)
                    kept->ready = false;
                bool whole = kept->ready;
                if (whole)
                    kept->apply(changes);
                else if (!superseded())
                    whole = kept->read(container, now, calendar, itemsPerSlice, superseded);
                if (whole && !superseded()) {
                    if (sinks.reschedule)
                        sinks.reschedule(kept->plans(now), calendar);
                    // Counted here, and every item's code let go here: over a large park either
                    // would hold the window's thread.
                    const QStringList codes = kept->currencies();
                    currencies
                        = Currencies { VestaloomDisplayFormatting::dominantCurrency(codes, QLocale()), codes.size() };
                }
                if (!kept->ready)
                    kept->clear();
                giveBackFreedMemory();
            }
            if (sinks.writeSnapshot)
                sinks.writeSnapshot(WidgetSnapshot::finish(std::move(snapshot)));
            return currencies;
        });
    m_lastWork = work;
    work.then(this, [remember = m_sinks.rememberParkCurrency](const std::optional<Currencies>& currencies) {
        if (remember && currencies)
            remember(currencies->park, currencies->counted);
    });
    return QFuture<void>(work);
}
