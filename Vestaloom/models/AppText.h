// Lookup of the application's user-visible texts: the French text is the key and its own fallback.
#pragma once

#include <QString>
#include <QStringList>

// The application's string table ("Vestaloom" translation context), current locale.
QString appText(const char* frenchText);
// The same with the platform's placeholders ("%@", "%lld") filled in order.
QString appText(const char* frenchPattern, const QStringList& arguments);
