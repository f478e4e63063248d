// The intents' texts.
#include "shortcuts/IntentText.h"

#include "format/Formatting.h"
#include "i18n/Localization.h"
#include "shortcuts/FrenchAgreement.h"
#include "shortcuts/ReferenceIntentError.h"

namespace
{
// Looks French keys up in the string table and fills in their placeholders. format() leaves the
// filling to Localization, while agreed() scans the looked-up pattern itself, because it must know
// which count belongs to which marked phrase before FrenchAgreement can inflect it.
// trimmedRequired() turns a blank parameter into an error.
const char* const context = "Vestaloom";

const QString markupOpen = QStringLiteral("^[");
const QString markupClose = QStringLiteral("](inflect: true)");
const QString integerPlaceholder = QStringLiteral("%lld");
const QString textPlaceholder = QStringLiteral("%@");
} // namespace

QString IntentText::text(const char* key)
{
    return Localization::lookup(context, QString::fromUtf8(key));
}

QString IntentText::format(const char* key, const QStringList& arguments)
{
    return Localization::format(text(key), arguments);
}

// With "^[%lld appareil supprimé](inflect: true)." and 2, the phrase collects "2 appareil
// supprimé", is inflected at the closing mark, and the final dot goes straight to the result.
QString IntentText::agreed(const char* key, const QVariantList& arguments)
{
    const QString pattern = text(key);
    QString result;
    QString phrase; // the marked phrase being filled
    // Stays empty when the phrase holds no number, which leaves the phrase uninflected; with
    // several numbers the last one decides.
    std::optional<qint64> phraseCount;
    bool inPhrase = false;
    qsizetype next = 0;

    const auto append = [&](const QString& piece) { (inPhrase ? phrase : result) += piece; };
    // Each branch advances the index by what it consumed. Inserted arguments are not scanned
    // again, so a "%@" inside a device's name stays as text.
    for (qsizetype i = 0; i < pattern.size();) {
        if (!inPhrase && pattern.mid(i, markupOpen.size()) == markupOpen) {
            inPhrase = true;
            phrase.clear();
            phraseCount.reset();
            i += markupOpen.size();
        } else if (inPhrase && pattern.mid(i, markupClose.size()) == markupClose) {
            inPhrase = false;
            result += phraseCount ? FrenchAgreement::inflect(phrase, *phraseCount) : phrase;
            i += markupClose.size();
        } else if (pattern.mid(i, integerPlaceholder.size()) == integerPlaceholder && next < arguments.size()) {
            // One index serves both kinds of placeholder. Once the arguments run out, a
            // placeholder is copied as written by the last branch.
            const qint64 count = arguments.at(next++).toLongLong();
            if (inPhrase)
                phraseCount = count;
            append(Formatting::integer(count));
            i += integerPlaceholder.size();
        } else if (pattern.mid(i, textPlaceholder.size()) == textPlaceholder && next < arguments.size()) {
            append(arguments.at(next++).toString());
            i += textPlaceholder.size();
        } else {
            append(pattern.at(i));
            ++i;
        }
    }
    if (inPhrase) // an unclosed mark keeps its text as written
        result += markupOpen + phrase;
    return result;
}

QString IntentText::trimmedRequired(const QString& text, const char* field)
{
    std::optional<QString> trimmed = trimmedOrNil(text);
    if (!trimmed)
        throw ReferenceIntentError::required(QString::fromUtf8(field));
    return std::move(*trimmed);
}
