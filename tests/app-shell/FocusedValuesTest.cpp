// Focused values: what the menu bar reads follows the active window at once.
#include "shell/FocusedValues.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

struct ListActions {
    bool canDelete = false;
};

TEST(FocusedValuesTest, TheTrackerFollowsTheActiveWindowAndItsChanges)
{
    QWidget first;
    QWidget second;
    auto* inner = new QWidget(&first);
    FocusTracker tracker;
    QSignalSpy changed(&tracker, &FocusTracker::changed);

    // A screen inside the first window publishes for that window
    FocusedValues::forWindow(inner)->set(QStringLiteral("itemListActions"), ListActions { true });
    EXPECT_EQ(FocusedValues::forWindow(inner), FocusedValues::forWindow(&first));

    tracker.follow(&first);
    ASSERT_NE(tracker.value<ListActions>(QStringLiteral("itemListActions")), nullptr);
    EXPECT_TRUE(tracker.value<ListActions>(QStringLiteral("itemListActions"))->canDelete);
    // A value of another type reads as absent
    EXPECT_EQ(tracker.value<int>(QStringLiteral("itemListActions")), nullptr);

    // The second window publishes nothing: the value is absent there
    tracker.follow(&second);
    EXPECT_EQ(tracker.value<ListActions>(QStringLiteral("itemListActions")), nullptr);

    // Back on the first, clearing the value is signalled at once
    tracker.follow(&first);
    const qsizetype before = changed.size();
    FocusedValues::forWindow(&first)->clear(QStringLiteral("itemListActions"));
    EXPECT_EQ(changed.size(), before + 1);
    EXPECT_EQ(tracker.value<ListActions>(QStringLiteral("itemListActions")), nullptr);
}

TEST(FocusedValuesTest, WhatAScreenPublishedBeforeJoiningItsWindowReachesTheWindow)
{
    QWidget window;
    QSignalSpy changed(FocusedValues::forWindow(&window), &FocusedValues::changed);
    // Made without a parent, as a window's root content is: it publishes to its own top.
    auto* screen = new QWidget;
    auto* inner = new QWidget(screen);
    FocusedValues::forWindow(inner)->set(QStringLiteral("itemListActions"), ListActions { true });
    EXPECT_EQ(FocusedValues::forWindow(&window)->value<ListActions>(QStringLiteral("itemListActions")), nullptr);

    screen->setParent(&window);
    const auto* moved = FocusedValues::forWindow(&window)->value<ListActions>(QStringLiteral("itemListActions"));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->canDelete);
    EXPECT_EQ(changed.size(), 1);
    // From now on the screen publishes to the window's registry.
    EXPECT_EQ(FocusedValues::forWindow(inner), FocusedValues::forWindow(&window));
    FocusedValues::forWindow(inner)->clear(QStringLiteral("itemListActions"));
    EXPECT_FALSE(FocusedValues::forWindow(&window)->contains(QStringLiteral("itemListActions")));
}

} // namespace
