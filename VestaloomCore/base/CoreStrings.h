// Lookup of the core library's user-visible texts: the French text is the key and its own fallback.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Looks a French text up in the core library's string table ("VestaloomCore" translation
// context) for the current locale; without an entry the key itself is the text.
QString L(const char* frenchText);
QString L(const QString& frenchText);

// The same for a text with arguments: the looked-up pattern gets %1, %2 … replaced by the
// arguments in order. With a count, a table entry may choose a plural form by it (Qt's %n).
QString LP(const char* frenchPattern, const QStringList& arguments, std::optional<qint64> count = std::nullopt);
