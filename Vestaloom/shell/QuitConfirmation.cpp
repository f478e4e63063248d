/*
 * Decides whether leaving would lose input, from the visible window-modal dialogs and the registry
 * of unsaved editors, and puts the question through the prompt service; checking and asking are
 * separate calls.
 */
#include "shell/QuitConfirmation.h"

#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"
#include "shell/UnsavedInputRegistry.h"

#include <QApplication>
#include <QDialog>

namespace QuitConfirmation
{

QWidget* visibleSheet(const QWidget* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // Hidden dialogs and those that are not window-modal, application-modal ones included, are
        // not sheets here.
        if (!dialog || !dialog->isVisible() || dialog->windowModality() != Qt::WindowModal)
            continue;
        if (!window)
            return dialog;
        // Climbs the whole parent chain, so a sheet opened over another sheet still belongs to the
        // window beneath. It starts at the parent: a dialog is not its own sheet.
        for (const QWidget* w = dialog->parentWidget(); w; w = w->parentWidget()) {
            if (w == window)
                return dialog;
        }
    }
    return nullptr;
}

bool inputInProgress(const AppServices& services)
{
    return visibleSheet() != nullptr || services.unsavedInput->hasUnsavedInput();
}

bool ask(AppServices& services, QWidget* parent)
{
    const PromptService::Alert alert { appText("Une saisie est en cours"),
        appText("Si vous quittez maintenant, ce que vous êtes en train de saisir sera perdu."),
        { PromptService::Button { appText("Quitter quand même"), PromptService::Role::destructive,
              QStringLiteral("vestaloom.quit.confirm") },
            PromptService::Button { appText("Annuler"), PromptService::Role::cancel, {} } },
        PromptService::Style::warning, QStringLiteral("vestaloom.quit") };
    // Index 0 is the quit button; cancelling or dismissing gives 1.
    return services.prompts->ask(parent, alert) == 0;
}

} // namespace QuitConfirmation
