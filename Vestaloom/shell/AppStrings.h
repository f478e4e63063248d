// Lookup of the application's user-visible texts: the French text is the key and its own fallback.
#pragma once

#include <QString>
#include <QStringList>

// The application's string table is the "Vestaloom" translation context (the core library has
// its own, see base/CoreStrings.h). Every screen looks its French texts up through these.
QString appText(const char* frenchText);
// A pattern with "%@"/"%1" placeholders, looked up then filled with the arguments in order.
QString appText(const char* frenchPattern, const QStringList& arguments);
