/*
 * Presets the general empty-state view with a fixed title and symbol, leaving only the message to
 * vary.
 */
#include "shell/StartupErrorView.h"

#include "shell/AppStrings.h"

StartupErrorView::StartupErrorView(const QString& message, QWidget* parent)
    : EmptyStateView(appText("Vestaloom ne peut pas démarrer"), message,
        QStringLiteral("externaldrive.badge.exclamationmark"), parent)
{
    setObjectName(QStringLiteral("vestaloom.startup-error"));
    setMinimumSize(560, 320);
}

QString StartupErrorView::messageFor(const std::optional<QString>& startupError)
{
    // Only a missing error selects the fallback; a present but empty text is returned unchanged.
    return startupError ? *startupError : appText("La base de données n’a pas pu être ouverte.");
}
