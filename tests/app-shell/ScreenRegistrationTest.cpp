// Every seam a screen folder fills is filled as the program starts: nothing stands in for a screen.
#include "app/AppScreens.h"
#include "models/SidebarDestination.h"
#include "shell/ScreenFactories.h"

#include <gtest/gtest.h>

TEST(ScreenRegistration, EverySeamAndEveryContentColumnIsRegistered)
{
    ScreenFactories factories;
    EXPECT_EQ(factories.unregistered().size(), 18); // the check itself sees every seam
    registerAppScreens(factories);
    EXPECT_EQ(factories.unregistered(), QStringList());

    // The columns the main window asks for: each destination that lists no items (but the search,
    // its own), the home's inspector, and the pages of the records the detail column does not
    // show itself.
    QStringList asked { QStringLiteral("dashboard-inspector"), QStringLiteral("repair-detail"),
        QStringLiteral("manufacturer-detail"), QStringLiteral("vendor-detail"), QStringLiteral("contract-detail"),
        QStringLiteral("category-detail"), QStringLiteral("warranty-detail") };
    for (const SidebarDestination& destination : SidebarDestination::fixedDestinations())
        if (!destination.isItemList() && destination.kind() != SidebarDestination::Kind::search)
            asked.append(destination.storageKey());
    for (const QString& key : asked)
        EXPECT_TRUE(factories.contentColumns.contains(key)) << key.toStdString();
}
