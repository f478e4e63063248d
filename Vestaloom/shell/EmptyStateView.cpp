/*
 * Hands its texts to DSContentUnavailable, symbol first, and sets a common object name.
 */
#include "shell/EmptyStateView.h"

EmptyStateView::EmptyStateView(
    const QString& title, const QString& subtitle, const QString& symbolName, QWidget* parent)
    : DSContentUnavailable(symbolName, title, subtitle, parent)
{
    setObjectName(QStringLiteral("vestaloom.empty-state"));
}
