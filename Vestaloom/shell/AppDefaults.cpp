/*
 * Supplies starting values for user settings and can mark the tour as completed.
 */
#include "shell/AppDefaults.h"

#include "defaults/UserDefaults.h"

namespace AppDefaults
{

void registerDefaults(UserDefaults& defaults)
{
    defaults.registerDefaults({
        { QStringLiteral("notificationsEnabled"), true },
        { QStringLiteral("cloudKitSyncEnabled"), false },
        { QStringLiteral("calendarSyncEnabled"), false },
        { QStringLiteral("tourCompleted"), false },
    });
}

void skipTourForUITesting(UserDefaults& defaults)
{
    // A written value outranks the registered false, whichever of the two functions runs first.
    defaults.set(QStringLiteral("tourCompleted"), true);
}

} // namespace AppDefaults
