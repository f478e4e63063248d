/*
 * Shows the folder picker, passes the pick to the store and turns an exception from it into a
 * warning alert and a false result.
 */
#include "settings/BackupFolderImporter.h"

#include "backup/BackupDestinationStore.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"

#include <exception>

bool BackupFolderImporter::run(PromptService& prompts, QWidget* parent, BackupDestinationStore& destination)
{
    PromptService::FilePanel panel;
    panel.title = appText("Choisir un dossier…");
    const auto folder = prompts.chooseFolder(parent, panel);
    if (!folder)
        return false;
    try {
        // A refusal arrives as an exception. Types not derived from std::exception pass on to the
        // caller.
        destination.choose(*folder);
    } catch (const std::exception&) {
        prompts.inform(parent, appText("Dossier refusé"),
            appText("Ce dossier n’a pas pu être retenu. Essayez-en un autre."), PromptService::Style::warning);
        return false;
    }
    return true;
}
