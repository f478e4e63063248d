/*
 * Fills three slots of the factories with functions that build a settings screen on demand. They
 * capture nothing and read the services when called, so registration can come before the services
 * are set. Both sheet functions can return null, which their callers must handle.
 */
#include "settings/SettingsScreens.h"

#include "backup/BackupCoordinator.h"
#include "settings/BackupDestinationSheet.h"
#include "settings/CSVImportSheet.h"
#include "settings/CSVImportSheetModel.h"
#include "settings/SettingsView.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

void registerSettingsScreens(ScreenFactories& factories)
{
    factories.settingsContent
        = [](AppServices& services, QWidget* parent) -> QWidget* { return new SettingsView(services, parent); };
    factories.csvImportSheet = [](AppServices& services, QWidget* parent) -> QDialog* {
        // The model takes the context by reference, so without one there is no sheet.
        if (!services.context)
            return nullptr;
        return new CSVImportSheet(
            new CSVImportSheetModel(*services.context, services.now, services.calendar), *services.prompts, parent);
    };
    factories.backupDestinationSheet = [](AppServices& services, QWidget* parent) -> QDialog* {
        // The destination is reached through the coordinator, hence the null check first.
        if (!services.backups)
            return nullptr;
        return new BackupDestinationSheet(services.backups->destination(), *services.prompts, parent);
    };
}
