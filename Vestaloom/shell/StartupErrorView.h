// StartupErrorView: shown in place of the main window's and the settings' content when no store opened.
#pragma once

#include "shell/EmptyStateView.h"

#include <optional>

// "Vestaloom ne peut pas démarrer" above the error's text, verbatim. At least 560 × 320.
// Object name "vestaloom.startup-error".
class StartupErrorView : public EmptyStateView
{
    Q_OBJECT
public:
    explicit StartupErrorView(const QString& message, QWidget* parent = nullptr);

    // The error's text, or "La base de données n’a pas pu être ouverte." when there is none.
    static QString messageFor(const std::optional<QString>& startupError);
};
