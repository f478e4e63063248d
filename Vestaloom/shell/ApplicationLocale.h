// ApplicationLocale: the locale the programs of Vestaloom format dates, amounts and sort texts in.
#pragma once

#include <QLocale>

namespace ApplicationLocale
{

// The user's own locale; French (France) when the system names none (C or POSIX), since the
// interface is French and English dates and amounts would sit among its texts.
QLocale forSystem(const QLocale& system);

// Makes forSystem(QLocale::system()) the default locale; once, at start-up.
void adopt();

} // namespace ApplicationLocale
