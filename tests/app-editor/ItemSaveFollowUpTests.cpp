// The follow-up of a save: the store read again on the serial worker, plans and snapshot made there.
#include "EditorFixture.h"
#include "analytics/ItemFacts.h"
#include "editor/ItemSaveFollowUp.h"
#include "integrations/DesktopServiceQueues.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "store/VestaloomDisplayFormatting.h"
#include "text/TextKit.h"

#include <QSemaphore>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace
{
class ItemSaveFollowUpTest : public EditorFixture
{
protected:
    ItemSaveFollowUpTest()
        : followUp(*context())
    {
        sinks.reschedule = [this](const QList<WarrantyNotificationPlan>& p, const Calendar&) { plans = p; };
        sinks.writeSnapshot = [this](const WidgetSnapshot& s) { snapshots.append(s); };
        sinks.rememberParkCurrency = [this](const QString& park, qsizetype counted) {
            currenciesCounted = counted;
            parkCurrency = park;
        };
        followUp.setSinks(sinks);
    }

    void runAndWait() { runAndWait(now); }
    void runAndWait(const QDateTime& at)
    {
        currenciesCounted = -1;
        followUp.run(at, calendar).waitForFinished();
        ASSERT_TRUE(QTest::qWaitFor([&] { return currenciesCounted >= 0; })); // it comes back on this thread
    }

    // What the core makes from the items of the store itself, read afresh.
    void expectWhatTheStoreGives() { expectWhatTheStoreGives(now); }
    void expectWhatTheStoreGives(const QDateTime& at)
    {
        const QList<WarrantyItem*> items = context()->fetch<WarrantyItem>();
        EXPECT_EQ(plans, WarrantyNotificationPlanner::plans(items, at, calendar));
        ASSERT_FALSE(snapshots.isEmpty());
        ItemFactsIndex facts(context(), calendar);
        facts.setNow(at);
        facts.rebuild();
        EXPECT_EQ(snapshots.last(), WidgetSnapshot::make(facts, at, 5));
        EXPECT_EQ(currenciesCounted, items.size());
        QStringList codes;
        for (const WarrantyItem* item : items)
            codes.append(item->currency());
        EXPECT_EQ(parkCurrency, VestaloomDisplayFormatting::dominantCurrency(codes, QLocale()));
    }

    // Two items with reminders, saved: an oven with its warranty, a drill with a renewable extension.
    struct OvenAndDrill {
        WarrantyItem* oven;
        DeviceWarranty* ovenWarranty;
        WarrantyItem* drill;
    };
    OvenAndDrill ovenAndDrill()
    {
        WarrantyItem* oven = makeItem(QStringLiteral("Four"), paris(2024, 9, 1), 24);
        oven->setAlertLeadDays({ 7, 30 });
        DeviceWarranty* warranty = addWarranty(oven, WarrantyKind::seller, paris(2024, 9, 1), paris(2025, 8, 10));
        warranty->setAlertLeadDays(30);
        WarrantyItem* drill = makeItem(QStringLiteral("Perceuse"), paris(2025, 2, 3), 12);
        drill->setAlertLeadDays({ 30 });
        addExtension(drill, 12, 49.0, true, paris(2025, 9, 3));
        context()->save();
        return { oven, warranty, drill };
    }

    ItemSaveFollowUp followUp;
    ItemSaveFollowUp::Sinks sinks;
    QList<WarrantyNotificationPlan> plans;
    QList<WidgetSnapshot> snapshots;
    qsizetype currenciesCounted = -1;
    QString parkCurrency;
    // The shell's queues, which run the follow-ups' writes off this thread; drained first when
    // the test ends.
    DesktopServiceQueues queues;
};

TEST_F(ItemSaveFollowUpTest, TheWorkerMakesWhatTheStoreGivesAfterEveryKindOfChange)
{
    // Given items with warranties, a renewable extension and a shared contract, in a category.
    auto* kitchen = category(QStringLiteral("Cuisine"));
    WarrantyItem* oven = makeItem(QStringLiteral("Four"), paris(2024, 9, 1), 24);
    oven->setCategoryEntity(kitchen);
    oven->setAlertLeadDays({ 7, 30 });
    addWarranty(oven, WarrantyKind::seller, paris(2024, 9, 1), paris(2026, 1, 10))->setAlertLeadDays(30);
    WarrantyItem* drill = makeItem(QStringLiteral("Perceuse"), paris(2025, 2, 3), 12);
    drill->setAlertLeadDays({ 30 });
    WarrantyExtension* renewal = addExtension(drill, 12, 49.0, true, paris(2026, 2, 3));
    WarrantyItem* tv = makeItem(QStringLiteral("Téléviseur"), paris(2023, 11, 20), 24);
    SharedWarrantyExtension* contract = addSharedContract({ tv, drill }, paris(2024, 1, 1), paris(2027, 1, 1));
    context()->save();
    runAndWait();
    ASSERT_FALSE(plans.isEmpty());
    expectWhatTheStoreGives();

    // When an item is edited through the form (a warranty removed, a date moved), one is added
    // and one is deleted, each saved on its own.
    auto form = newForm();
    form->load(oven, {}, {}, {}, {}, QString());
    form->removeWarrantyDraft(form->warrantyDrafts().first().id);
    form->setPurchaseDate(paris(2025, 1, 5));
    ASSERT_TRUE(form->save(oven, {}));
    auto created = newForm(24);
    created->setTitle(QStringLiteral("Lave-linge"));
    ASSERT_TRUE(created->save(nullptr, {}));
    context()->remove(tv);
    context()->save();
    kitchen->setExpectedLifespanMonths(18);
    context()->save();
    runAndWait();

    // Then the plans and the snapshot follow the store, item for item.
    EXPECT_EQ(currenciesCounted, 3);
    expectWhatTheStoreGives();

    // And they follow a record linked with items that changes without them: an extension (linked
    // with one item), a contract (with several).
    const auto renewalPlans = [&] {
        QList<WarrantyNotificationPlan> found;
        std::copy_if(plans.cbegin(), plans.cend(), std::back_inserter(found),
            [&](const WarrantyNotificationPlan& p) { return p.identifier.contains(TextKit::uuidText(renewal->id())); });
        return found;
    };
    const QList<WarrantyNotificationPlan> before = renewalPlans();
    ASSERT_FALSE(before.isEmpty());
    renewal->setNextRenewalDate(paris(2026, 3, 1)); // 26 days later
    context()->save();
    runAndWait();
    expectWhatTheStoreGives();
    const QList<WarrantyNotificationPlan> after = renewalPlans();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].fireDate, calendar.addingDays(26, before[i].fireDate));
    contract->setEndDate(paris(2026, 4, 1));
    context()->save();
    runAndWait();
    expectWhatTheStoreGives();
}

// A park larger than what the worker reads at a time: every item once, the plans in one order.
TEST_F(ItemSaveFollowUpTest, AParkOfSeveralSlicesGivesThePlansOfEveryItemInOrder)
{
    for (int i = 0; i <= ItemSaveFollowUp::itemsPerSlice; ++i) {
        WarrantyItem* item = makeItem(QStringLiteral("Lampe %1").arg(i), paris(2024, 1 + i % 12, 1 + i % 28), 12);
        addWarranty(item, WarrantyKind::seller, item->purchaseDate(), paris(2025, 6 + i % 6, 20))->setAlertLeadDays(7);
    }
    context()->save();
    runAndWait();
    EXPECT_EQ(currenciesCounted, ItemSaveFollowUp::itemsPerSlice + 1);
    EXPECT_GT(plans.size(), ItemSaveFollowUp::itemsPerSlice / 2); // most warranties end after now
    expectWhatTheStoreGives();
}

// The worker keeps only the reminders still to come: a later instant, changes made after it, an
// earlier instant (which needs reminders already dropped), a new day in the window's facts and
// the last item removed must all give what the store gives at that instant.
TEST_F(ItemSaveFollowUpTest, TheKeptRemindersGiveTheStoresPlansAtEveryInstantAndAfterEveryChange)
{
    const auto [oven, ovenWarranty, drill] = ovenAndDrill();

    struct Step {
        const char* what;
        QDateTime at;
        std::function<void()> change;
    };
    const std::vector<Step> steps {
        { "first reading", now, {} },
        { "two months later: the oven's warranty reminder has fired", now.addMonths(2), {} },
        { "its warranty moved a year on, saved", now.addMonths(2),
            [&] {
                ovenWarranty->setEndDate(paris(2026, 8, 10));
                context()->save();
            } },
        { "back before the reminders dropped", now.addDays(-10), {} },
        { "a new item saved", now.addDays(-10),
            [&] {
                WarrantyItem* tv = makeItem(QStringLiteral("Téléviseur"), paris(2025, 5, 1), 24);
                tv->setAlertLeadDays({ 15 });
                context()->save();
            } },
        { "a new day in the window's facts", now.addDays(1),
            [&] { LiveItemIndex::of(context(), calendar).setNow(now.addDays(1)); } },
        { "an item removed", now.addDays(1),
            [&] {
                context()->remove(drill);
                context()->save();
            } },
        { "a year later", now.addYears(1), {} },
        { "every item removed", now.addYears(1),
            [&] {
                for (WarrantyItem* item : context()->fetch<WarrantyItem>())
                    context()->remove(item);
                context()->save();
            } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change)
            step.change();
        plans = { WarrantyNotificationPlan { QStringLiteral("stale"), {}, {}, {}, {} } };
        runAndWait(step.at);
        expectWhatTheStoreGives(step.at);
    }
}

// Read ahead while the window is idle, the reminders must still give what the store gives at the
// first save: whether the reading ended before it or was overtaken by it, with changes saved
// before the reading, after it, or at an earlier instant than the one read at.
TEST_F(ItemSaveFollowUpTest, RemindersReadAheadGiveTheStoresPlansAtTheFirstSave)
{
    struct Case {
        const char* what;
        bool readingEnds; // the worker is waited for before the change and the save
        int daysFromReading; // the first save's instant, from the reading's
        std::function<void(WarrantyItem* oven, DeviceWarranty* warranty)> change;
    };
    const std::vector<Case> cases {
        { "nothing changed", true, 0, {} },
        { "a warranty moved a year on", true, 0,
            [this](WarrantyItem*, DeviceWarranty* warranty) { warranty->setEndDate(paris(2026, 8, 10)); } },
        { "an item added and one removed", true, 3,
            [this](WarrantyItem* oven, DeviceWarranty*) {
                makeItem(QStringLiteral("Téléviseur"), paris(2025, 5, 1), 24)->setAlertLeadDays({ 15 });
                context()->remove(oven);
            } },
        { "the save asked before the reading ran", false, 0,
            [this](WarrantyItem*, DeviceWarranty* warranty) { warranty->setEndDate(paris(2027, 1, 10)); } },
        { "the save's instant before the reading's", true, -40, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (WarrantyItem* item : context()->fetch<WarrantyItem>())
            context()->remove(item);
        const auto [oven, warranty, drill] = ovenAndDrill();

        ItemSaveFollowUp ahead(*context());
        ahead.setSinks(sinks);
        ahead.prepare(now, calendar);
        if (c.readingEnds)
            queues.drain();
        if (c.change) {
            c.change(oven, warranty);
            context()->save();
        }
        const QDateTime at = now.addDays(c.daysFromReading);
        currenciesCounted = -1;
        ahead.run(at, calendar).waitForFinished();
        ASSERT_TRUE(QTest::qWaitFor([&] { return currenciesCounted >= 0; }));
        expectWhatTheStoreGives(at);
    }
}

TEST_F(ItemSaveFollowUpTest, ANewerFollowUpReplacesQueuedPlansButEverySnapshotIsWrittenInOrder)
{
    makeItem(QStringLiteral("Four"), paris(2025, 1, 1), 24);
    context()->save();
    QSemaphore release;
    QSemaphore entered;
    int reschedules = 0;
    ItemSaveFollowUp::Sinks sinks;
    sinks.reschedule = [&](const QList<WarrantyNotificationPlan>&, const Calendar&) {
        if (++reschedules == 1) {
            entered.release();
            release.acquire(); // the worker is busy while two more follow-ups are asked
        }
    };
    sinks.writeSnapshot = [this](const WidgetSnapshot& s) { snapshots.append(s); };
    followUp.setSinks(sinks);

    followUp.run(now, calendar);
    entered.acquire();
    followUp.run(now.addDays(1), calendar);
    QFuture<void> last = followUp.run(now.addDays(2), calendar);
    release.release();
    last.waitForFinished();

    EXPECT_EQ(reschedules, 2); // the second one's plans were replaced by the third's
    ASSERT_EQ(snapshots.size(), 3);
    EXPECT_EQ(snapshots[0].generatedAt, now);
    EXPECT_EQ(snapshots[1].generatedAt, now.addDays(1));
    EXPECT_EQ(snapshots[2].generatedAt, now.addDays(2));
}
} // namespace
