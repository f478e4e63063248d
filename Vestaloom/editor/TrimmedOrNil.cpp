/*
 * Trims surrounding white space and turns empty text into null.
 */
#include "editor/TrimmedOrNil.h"

std::optional<QString> trimmedOrNil(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
