// Conversion of a Qt locale to the ICU locale that the text, number, date and calendar helpers use.
#include "i18n/IcuLocale.h"

namespace IcuLocale
{

QByteArray name(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");

    QByteArray id = QLocale::languageToCode(locale.language()).toLatin1();
    // QLocale always reports a script; ICU only needs it where it departs from the usual one,
    // and an explicit usual script would make ICU miss data filed without it.
    const QLocale usual(locale.language(), locale.territory());
    if (locale.script() != QLocale::AnyScript && locale.script() != usual.script())
        id += '_' + QLocale::scriptToCode(locale.script()).toLatin1();
    if (locale.territory() != QLocale::AnyTerritory)
        id += '_' + QLocale::territoryToCode(locale.territory()).toLatin1();
    return id;
}

icu::Locale from(const QLocale& locale)
{
    return icu::Locale(name(locale).constData());
}

} // namespace IcuLocale
