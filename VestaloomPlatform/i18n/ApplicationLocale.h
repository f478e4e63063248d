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

// Loads Qt's own catalogue ("qtbase") for the default locale into the application, so that the
// dialogs, buttons and menus Qt draws itself (file dialogs, the print dialog, the colour picker,
// a text field's context menu) speak the language of the interface, then, in French, the
// program's own supplement for the texts that catalogue lacks. After adopt() and once the
// application object exists; false when the system has no such catalogue (English remains).
bool translateQt();

} // namespace ApplicationLocale
