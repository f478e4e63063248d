// Lookup of the application's user-visible texts until the shell's string helpers are reachable here.
#pragma once

#include "i18n/Localization.h"

#include <QString>
#include <QStringList>

namespace ModelsText
{
// The application's string table ("Vestaloom" translation context), current locale.
inline QString appText(const char* frenchText)
{
    return Localization::lookup("Vestaloom", QString::fromUtf8(frenchText));
}
inline QString appText(const char* frenchPattern, const QStringList& arguments)
{
    return Localization::format(appText(frenchPattern), arguments);
}
} // namespace ModelsText
