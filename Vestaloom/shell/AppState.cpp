/*
 * Keeps the start-up error and signals only a different one that is present.
 */
#include "shell/AppState.h"

void AppState::setStartupError(const std::optional<QString>& error)
{
    if (error == m_startupError)
        return;
    m_startupError = error;
    if (error)
        emit startupErrorChanged(*error);
}
