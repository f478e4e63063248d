/*
 * Trims a text and gives nothing when it was absent or held only white space.
 */
#include "text/TrimmedOrNil.h"

std::optional<QString> trimmedOrNil(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> trimmedOrNil(const std::optional<QString>& text)
{
    return text ? trimmedOrNil(*text) : std::nullopt;
}
