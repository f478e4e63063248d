/*
 * Puts French in place of a C system locale, then sets the default for QLocale objects built
 * later.
 */
#include "shell/ApplicationLocale.h"

QLocale ApplicationLocale::forSystem(const QLocale& system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return system;
}

void ApplicationLocale::adopt()
{
    QLocale::setDefault(forSystem(QLocale::system()));
}
