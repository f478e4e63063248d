// The application's services over a bench store, for the benchmarks of screens (header only: the
// benchmarks that include it link the application).
#pragma once

#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "shell/AppServices.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"

#include <QTemporaryDir>
#include <QTimeZone>

// Throw-away defaults, dialog prompts, the Paris calendar, the real clock, no screen factory
// registered and follow-ups that do nothing (a screen is measured, not what it starts).
struct BenchAppServices {
    explicit BenchAppServices(ModelContainer& container)
    {
        services.container = &container;
        services.context = container.mainContext();
        services.now = [] { return VestaloomClock::now(); };
        services.calendar = Calendar(QTimeZone("Europe/Paris"));
        services.defaults = &defaults;
        services.prompts = &prompts;
        services.failedSaves = &failedSaves;
        services.focus = &focus;
        services.screens = &screens;
        for (ScreenFactories::FollowUp* followUp : { &screens.rescheduleNotifications, &screens.refreshWidgetSnapshot,
                 &screens.requestNotificationAuthorization, &screens.calendarPass, &screens.desktopIndexPass })
            *followUp = [](AppServices&) {};
        screens.prepareFirstVisits = { [](AppServices&, MainWindowState&, QWidget*) {} };
    }

    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath(QStringLiteral("defaults.ini")) };
    DialogPromptService prompts;
    FailedSaveReporter failedSaves { prompts };
    FocusTracker focus;
    ScreenFactories screens;
    AppServices services;
};
