// The intents' texts: string-table lookup, placeholders, agreement markup and the trimming of parameters.
#pragma once

#include "text/TrimmedOrNil.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace IntentText
{

// A French key of the application's string table; without a translation the key is the text.
QString text(const char* key);
// The key looked up, its "%@" / "%lld" placeholders filled in order with the arguments.
QString format(const char* key, const QStringList& arguments);

// A key with agreement markup ("Vestaloom a trouvé ^[%lld marque](inflect: true)."), looked up and
// filled in order: a qint64 argument fills "%lld" in the locale's digits, any other fills "%@".
// Each marked phrase is then made to agree in number with the count it holds, and the markup is
// removed: "Vestaloom a trouvé 3 marques.".
QString agreed(const char* key, const QVariantList& arguments);

// Whitespace and line breaks removed at both ends; nothing when no character is left.
using ::trimmedOrNil;
// The trimmed text of a required parameter; throws ReferenceIntentError::required carrying the
// field's name when nothing is left.
QString trimmedRequired(const QString& text, const char* field);

} // namespace IntentText
