// SharedServices: the services every window shares, made and owned in one place.
#pragma once

#include <memory>

class AppState;
class CommandBus;
class FailedSaveReporter;
class FocusTracker;
class ModelContainer;
class PromptService;
class ScreenFactories;
class TipJar;
class UnsavedInputRegistry;
class UserDefaults;
struct AppServices;

// Owns the application's state, the tip jar, the failed-save reporter, the command bus, the focus tracker, the screen
// factories (empty: whoever puts the program together registers the screens) and the
// unsaved-input registry, and points an AppServices at them and at the store (none: null), the
// user defaults and the prompts it is given, which outlive it. The clock, the calendar, the
// launch options and the rest of AppServices are the caller's. The shell makes one; so do the
// widget tests, over their doubles.
class SharedServices
{
public:
    SharedServices(AppServices& services, ModelContainer* container, UserDefaults& defaults, PromptService& prompts);
    ~SharedServices();

    SharedServices(const SharedServices&) = delete;
    SharedServices& operator=(const SharedServices&) = delete;

private:
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<TipJar> m_tipJar;
    std::unique_ptr<FailedSaveReporter> m_failedSaves;
    std::unique_ptr<CommandBus> m_commands;
    std::unique_ptr<FocusTracker> m_focus;
    std::unique_ptr<ScreenFactories> m_screens;
    std::unique_ptr<UnsavedInputRegistry> m_unsavedInput;
};
