// The launch pass: the widget's snapshot after the reference data, the authorisation only when
// notifications are on.
#include "MainWindowFixture.h"

#include "defaults/UserDefaults.h"
#include "mainwindow/LaunchTasks.h"
#include "model/DeviceWarranty.h"

#include <QSignalSpy>
#include <functional>

TEST_F(MainWindowFixture, TheLaunchPassRefreshesTheSnapshotThenAsksForNotifications)
{
    // Both settings run on the same fixture, and the list of calls is declared inside the loop so
    // that it starts empty each time.
    for (const bool enabled : { true, false }) {
        QStringList calls;
        // The two callbacks write into this iteration's list by reference, so they are replaced on
        // each turn before the next view is built.
        app.services.screens->refreshWidgetSnapshot = [&calls](AppServices&) { calls << QStringLiteral("snapshot"); };
        app.services.screens->requestNotificationAuthorization
            = [&calls](AppServices&) { calls << QStringLiteral("authorisation"); };
        app.services.defaults->set(QStringLiteral("notificationsEnabled"), enabled);
        // Dropping the old view makes view() build a new one, which goes through a launch pass of
        // its own. The setting is stored first so that this pass finds it.
        m_view.reset();
        view().show();
        // The spy is attached after show(), so the test relies on the pass finishing later, from
        // the event loop.
        QSignalSpy finished(view().tasks(), &LaunchTasks::launchPassFinished);
        ASSERT_TRUE(finished.wait(5000));
        // Gives calls queued behind the signal a chance to run, so that an unwanted authorisation
        // request would be seen when notifications are off.
        QCoreApplication::processEvents();
        const QStringList expected = enabled
            ? QStringList { QStringLiteral("snapshot"), QStringLiteral("authorisation") }
            : QStringList { QStringLiteral("snapshot") };
        // Comparing whole lists checks the order as well as the calls: the snapshot comes before
        // the authorisation.
        EXPECT_EQ(calls, expected);
    }
}

// Nothing starts before the window's first paint; then each pass runs once, and again only when
// what its key reads of an item changed.
TEST_F(MainWindowFixture, TheDesktopIndexAndCalendarPassesRunWhenShownThenWhenTheirKeysChange)
{
    app.services.defaults->set(QStringLiteral("calendarSyncEnabled"), true);
    WarrantyItem* washer = valid(QStringLiteral("Lave-linge"));
    valid(QStringLiteral("Four"));
    context()->save();

    // Calling view() builds the page without showing it, which lets the next lines check that
    // building alone starts no pass.
    LaunchTasks* tasks = view().tasks();
    QSignalSpy finished(tasks, &LaunchTasks::launchPassFinished);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished.wait(300));
    EXPECT_EQ(tasks->desktopIndexPasses(), 0);
    EXPECT_EQ(tasks->calendarPasses(), 0);
    view().show();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(tasks->desktopIndexPasses(), 1);
    EXPECT_EQ(tasks->calendarPasses(), 1);
    // The launch pass gave the item its warranty records: its expiry is the latest of theirs and its own.
    ASSERT_FALSE(washer->warranties().isEmpty());
    // Moves the end of every warranty record, because the expiry is the latest date among them:
    // one record left behind could hide the change.
    const auto endWarranties = [washer](const QDateTime& end) {
        for (DeviceWarranty* warranty : washer->warranties())
            warranty->setEndDate(end);
    };

    struct Case {
        const char* change;
        std::function<void()> apply;
        int indexPasses;
        int calendarPasses;
    };
    // The changes build on each other, and the washer is removed last because the earlier ones
    // still use it. In the status case, a purchase on 20 March 2024 with 24 months ends on 20
    // March 2026, five days after the pinned date, so the status changes along with the expiry and
    // both passes run.
    const Case cases[] = {
        { "title", [&] { washer->setTitle(QStringLiteral("Lave-linge séchant")); }, 1, 0 },
        { "expiry only", [&] { endWarranties(paris(2030, 1, 1)); }, 0, 1 },
        { "status and expiry",
            [&] {
                washer->setPurchaseDate(paris(2024, 3, 20));
                endWarranties(paris(2026, 3, 20));
            },
            1, 1 },
        { "alert lead days",
            [&] {
                washer->setAlertLeadDays({ 7, 30 });
            },
            0, 1 },
        { "their order",
            [&] {
                // The same two lead days in another order still count as a change for the calendar
                // pass, so its key depends on their order.
                washer->setAlertLeadDays({ 30, 7 });
            },
            0, 1 },
        { "notes", [&] { washer->setNotes(QStringLiteral("Sous garantie")); }, 0, 0 },
        { "a new item", [&] { valid(QStringLiteral("Grille-pain")); }, 1, 1 },
        { "a deleted item", [&] { context()->remove(washer); }, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Counts are taken before each change and compared as differences, so a row states only
        // what its own change causes.
        const int index = tasks->desktopIndexPasses();
        const int calendar = tasks->calendarPasses();
        c.apply();
        context()->save();
        QCoreApplication::processEvents();
        EXPECT_EQ(tasks->desktopIndexPasses() - index, c.indexPasses);
        EXPECT_EQ(tasks->calendarPasses() - calendar, c.calendarPasses);
    }
}
