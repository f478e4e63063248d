// Conversion of a Qt locale to the ICU locale that the text, number, date and calendar helpers use.
#pragma once

#include <QLocale>
#include <unicode/locid.h>

namespace IcuLocale
{

// The ICU locale for a Qt locale: language, territory and the script only where it is not the
// language's usual one (sr-Latn, zh-Hant …). The C locale becomes en_US_POSIX.
icu::Locale from(const QLocale& locale);

// The same locale as an ICU identifier ("fr_FR", "sr_Latn_RS"), handy as a cache key.
QByteArray name(const QLocale& locale);

} // namespace IcuLocale
