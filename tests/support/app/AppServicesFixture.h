// AppServicesFixture: a complete AppServices over an in-memory store, for the application's widget tests.
#pragma once

#include "shell/AppServices.h"
#include "support/app/ScriptedPrompts.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

class ModelContainer;
class SharedServices;
class UserDefaults;

// Owns everything an AppServices points to: an empty in-memory container, throw-away user
// defaults (a file in a temporary folder, installed as UserDefaults::standard() for the test's
// life, with the shell's registered defaults and "tourCompleted" on), the clock pinned at
// `now` (15 March 2026, noon, Paris), the Paris calendar, scripted prompts, the command bus,
// the focus tracker, the unsaved-input registry and the screen factories as AppScreens
// registers them. No backup coordinator and no review prompt, as under "-ui-testing".
//
//   AppServicesFixture app;  MyView view(app.services);  app.prompts.answerNext("Supprimer");
class AppServicesFixture
{
public:
    // withStore false: no container, as when the store could not be opened.
    explicit AppServicesFixture(bool withStore = true);
    ~AppServicesFixture();

    static QDateTime pinnedNow();

    AppServices services;
    ScriptedPrompts prompts;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<SharedServices> m_shared;
};
