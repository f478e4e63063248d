// EmptyStateView: the design system's content-unavailable view, under the shell's object names.
#pragma once

#include "design/DSContentUnavailable.h"

// Object name: "vestaloom.empty-state".
class EmptyStateView : public DSContentUnavailable
{
    Q_OBJECT
public:
    // symbolName: a symbol name of the design system ("exclamationmark.triangle"); may be empty.
    EmptyStateView(const QString& title, const QString& subtitle, const QString& symbolName = QString(),
        QWidget* parent = nullptr);

    QString subtitle() const { return description(); }
};
