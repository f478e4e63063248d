/*
 * Makes the widget for one section and hands it the services it needs. Most services are
 * dereferenced without a check, so they must be set before the matching pane is asked for; the
 * backup coordinator is passed on as a pointer.
 */
#include "settings/SettingsPanes.h"

#include "settings/AppleSettingsModel.h"
#include "settings/AppleSettingsView.h"
#include "settings/BackupsView.h"
#include "settings/DatabaseSettingsView.h"
#include "settings/GeneralSettingsModel.h"
#include "settings/GeneralSettingsView.h"
#include "settings/SettingsIdentifiers.h"
#include "settings/SupportSettingsView.h"
#include "settings/TourSettingsView.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

QWidget* SettingsPanes::make(SettingsSection section, AppServices& services, QWidget* parent)
{
    switch (section) {
    case SettingsSection::support:
        return new SupportSettingsView(*services.tipJar, parent);
    case SettingsSection::livret: {
        QWidget* booklet = services.screens->makeBooklet(services, parent);
        booklet->setObjectName(SettingsIds::livretPane);
        return booklet;
    }
    case SettingsSection::tour:
        // The lambda holds a reference to the services, which must therefore live for as long as
        // the pane may call it.
        return new TourSettingsView(
            *services.defaults, [&services] { return services.screens->makeLivretInvitation(services, nullptr); },
            parent);
    case SettingsSection::general:
        // The model starts without a parent and the view adopts it. A null coordinator is accepted
        // here: the removal then runs without a protective backup.
        return new GeneralSettingsView(new GeneralSettingsModel(*services.context, *services.defaults, services.backups,
                                           services.now, services.calendar),
            *services.prompts, parent);
    case SettingsSection::apple:
        return new AppleSettingsView(
            new AppleSettingsModel(*services.context, *services.defaults,
                AppleIntegrations::desktop(*services.defaults, *services.context, services.calendar),
                services.storageFallbackActive, services.storageFallbackReason),
            *services.prompts, services.windows, parent);
    case SettingsSection::database:
        return new DatabaseSettingsView(services, parent);
    case SettingsSection::backups:
        break;
    }
    // Serves the backups section and also gives a value outside the enumeration a pane, so no path
    // ends without a widget.
    return new BackupsView(services.backups, *services.prompts, parent);
}
