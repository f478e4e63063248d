// AppServices: the services the shell builds once and hands to every window and screen.
#pragma once

#include "calendar/Calendar.h"
#include "shell/LaunchOptions.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class AppState;
class AppWindows;
class BackupCoordinator;
class CommandBus;
class FailedSaveReporter;
class FocusTracker;
class ModelContainer;
class ModelContext;
class PromptService;
class ReviewPrompt;
class ScreenFactories;
class TipJar;
class UnsavedInputRegistry;
class UserDefaults;

// A plain struct passed by reference to every window and screen constructor; screens never read
// process-wide instances or launch arguments themselves. The shell (AppShell) owns every service,
// the ones every window shares through SharedServices; tests fill one with their own doubles
// (tests/support/app/AppServicesFixture).
//
// The services themselves do not change once windows are made from them; what does (the start-up
// error, a confirmed quit) is the observable AppState. A store its check finds damaged after the
// first window was made stays in `container`/`context`/`backups`: the state's startupError
// withdraws it, and windows made from then on show that error instead of their content.
//
// Nullable members: `container`/`context` (no store could be opened: the state's startupError
// says why),
// `backups` (absent under "-ui-testing" or without a store), `reviewPrompt` (absent under test).
// Every other pointer is always set.
struct AppServices {
    ModelContainer* container = nullptr;
    ModelContext* context = nullptr; // the container's main context, used on the main thread only

    // The one time seam: VestaloomClock::now in the application, a pinned instant in tests.
    std::function<QDateTime()> now;
    Calendar calendar;

    UserDefaults* defaults = nullptr;
    BackupCoordinator* backups = nullptr;
    ReviewPrompt* reviewPrompt = nullptr;
    TipJar* tipJar = nullptr;

    PromptService* prompts = nullptr; // every alert, confirmation and file panel
    FailedSaveReporter* failedSaves = nullptr; // every failed save or delete of a screen
    CommandBus* commands = nullptr; // the menu notifications and their queue
    FocusTracker* focus = nullptr; // the focused values of the active window, for the menu bar
    ScreenFactories* screens = nullptr; // how one folder's screen plugs into another's window
    UnsavedInputRegistry* unsavedInput = nullptr; // editors holding unsaved input (quit asks)
    AppWindows* windows = nullptr; // open, focus and quit; null in tests that make no windows
    AppState* state = nullptr; // the start-up error and a confirmed quit, observable

    LaunchOptions launch;
    // The synchronised store failed and the local one was opened (the storage notice shows it).
    bool storageFallbackActive = false;
    std::optional<QString> storageFallbackReason;
};
