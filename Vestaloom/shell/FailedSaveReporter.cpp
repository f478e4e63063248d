/*
 * Handles a failed save in a fixed order: log, roll back, signal, alert. The overload taking an
 * exception only turns it into text for the other one.
 */
#include "shell/FailedSaveReporter.h"

#include "logging/Logging.h"
#include "persistence/ModelContext.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "shell/FormHelpers.h"
#include "shell/PromptService.h"

FailedSaveReporter::FailedSaveReporter(PromptService& prompts, QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
{
}

void FailedSaveReporter::report(ModelContext& context, const std::exception& error, QWidget* parent)
{
    report(context, errorText(error), parent);
}

void FailedSaveReporter::report(ModelContext& context, const QString& description, QWidget* parent)
{
    qCCritical(Log::persistence, "SwiftData operation failed: %s", qUtf8Printable(Log::priv(description)));
    context.rollback();
    // Sent before ask(), which returns only once the alert is closed; otherwise lists would go on
    // showing the undone changes behind it.
    emit reported(description);
    m_prompts.ask(parent,
        PromptService::Alert { appText("Enregistrement impossible"), description,
            { PromptService::Button { alertOKButtonText(), PromptService::Role::accept, {} } },
            PromptService::Style::critical, QStringLiteral("vestaloom.failed-save") });
}
