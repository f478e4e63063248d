// AppDefaults: the registered defaults of the user settings, set before launch completes.
#pragma once

class UserDefaults;

namespace AppDefaults
{

// notificationsEnabled = true; cloudKitSyncEnabled, calendarSyncEnabled, tourCompleted = false.
// Registered only: a value the user wrote wins.
void registerDefaults(UserDefaults& defaults);

// Under "-ui-testing": writes tourCompleted = true (a lasting value, not a registration).
void skipTourForUITesting(UserDefaults& defaults);

} // namespace AppDefaults
