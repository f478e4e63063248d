// The desktop services as the shell's follow-ups: what runs after a save, at launch and from the menus.
#pragma once

class ScreenFactories;

// Fills the follow-up seams with the real services, each over every item of the main context:
// reminders rescheduled then the widget snapshot refreshed; a calendar pass while the calendar
// synchronisation is on, into the calendar stored under "calendarTargetIdentifier"; a full pass
// of the desktop search index. The files are written off the window's thread.
void registerDesktopServiceFollowUps(ScreenFactories& factories);
