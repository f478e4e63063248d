// The menu notifications and their queue while no main window is on screen.
#include "shell/CommandBus.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

TEST(CommandBusTest, WithAWindowOnScreenANameIsPostedOnceAndTheWindowBroughtForward)
{
    CommandBus bus;
    int focused = 0;
    int opened = 0;
    bus.setFocusMainWindow([&] {
        ++focused;
        return true;
    });
    bus.setOpenMainWindow([&] { ++opened; });
    bus.mainWindowAppeared();
    QSignalSpy posted(&bus, &CommandBus::posted);

    bus.post(CommandBus::newItem);

    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().first().toString(), QStringLiteral("Vestaloom.newItem"));
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(opened, 0);
}

TEST(CommandBusTest, WithoutAWindowNamesAreQueuedAndDeliveredInOrderOnceAfterOneTurn)
{
    CommandBus bus;
    int opened = 0;
    bus.setOpenMainWindow([&] { ++opened; });
    QSignalSpy posted(&bus, &CommandBus::posted);

    // Given two commands chosen before any main window is on screen
    bus.post(CommandBus::newItem);
    bus.post(CommandBus::exportCSV);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(bus.pendingMenuCommands(), (QStringList { CommandBus::newItem, CommandBus::exportCSV }));
    EXPECT_EQ(posted.size(), 0);

    // When the first window appears, nothing is posted before the event loop turns
    bus.mainWindowAppeared();
    EXPECT_EQ(posted.size(), 0);
    // A second window appearing in the same turn does not deliver the names twice
    bus.mainWindowAppeared();
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 2; }));
    QTest::qWait(20);

    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.at(0).first().toString(), CommandBus::newItem);
    EXPECT_EQ(posted.at(1).first().toString(), CommandBus::exportCSV);
    EXPECT_TRUE(bus.pendingMenuCommands().isEmpty());
}

TEST(CommandBusTest, TheCountNeverGoesBelowZero)
{
    CommandBus bus;
    bus.mainWindowDisappeared();
    EXPECT_EQ(bus.openMainWindowCount(), 0);
    bus.mainWindowAppeared();
    bus.mainWindowDisappeared();
    bus.mainWindowDisappeared();
    EXPECT_EQ(bus.openMainWindowCount(), 0);

    // With every window gone, posting queues again
    bus.post(CommandBus::showLivret);
    EXPECT_EQ(bus.pendingMenuCommands(), QStringList { CommandBus::showLivret });
}

TEST(CommandBusTest, TheTenNamesInMenuOrder)
{
    EXPECT_EQ(CommandBus::allNames(),
        (QStringList { "Vestaloom.newItem", "Vestaloom.newManufacturer", "Vestaloom.newVendor", "Vestaloom.printItems",
            "Vestaloom.importData", "Vestaloom.importCSV", "Vestaloom.exportJSON", "Vestaloom.exportCSV",
            "Vestaloom.refreshNotifications", "Vestaloom.showLivret" }));
}

} // namespace
