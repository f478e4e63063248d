/*
 * Creates the objects that the windows share and writes plain pointers to them into the caller's
 * AppServices, next to the container, defaults and prompts that were passed in. The unique_ptr
 * members keep ownership, so those pointers are valid only while this object lives.
 */
#include "shell/SharedServices.h"

#include "persistence/ModelContainer.h"
#include "plans/StoreKitTipStore.h"
#include "plans/TipJar.h"
#include "shell/AppServices.h"
#include "shell/AppState.h"
#include "shell/CommandBus.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/ScreenFactories.h"
#include "shell/UnsavedInputRegistry.h"

SharedServices::SharedServices(
    AppServices& services, ModelContainer* container, UserDefaults& defaults, PromptService& prompts)
    : m_state(std::make_unique<AppState>())
    , m_tipJar(std::make_unique<TipJar>(std::make_shared<StoreKitTipStore>()))
    , m_failedSaves(std::make_unique<FailedSaveReporter>(prompts))
    , m_commands(std::make_unique<CommandBus>())
    , m_focus(std::make_unique<FocusTracker>())
    , m_screens(std::make_unique<ScreenFactories>())
    , m_unsavedInput(std::make_unique<UnsavedInputRegistry>())
{
    services.container = container;
    // A null container is accepted and gives a null context, so code that may run without a store
    // must test for it.
    services.context = container ? container->mainContext() : nullptr;
    services.defaults = &defaults;
    services.tipJar = m_tipJar.get();
    services.prompts = &prompts;
    services.failedSaves = m_failedSaves.get();
    services.commands = m_commands.get();
    services.focus = m_focus.get();
    services.screens = m_screens.get();
    services.unsavedInput = m_unsavedInput.get();
    services.state = m_state.get();
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// forward-declares them.
SharedServices::~SharedServices() = default;
