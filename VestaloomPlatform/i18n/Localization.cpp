// Localization: lookup of the French source texts in the translations, and filling of their placeholders.
#include "i18n/Localization.h"

#include <QCoreApplication>

namespace Localization
{
namespace
{

// ASCII digits only; QChar::isDigit() would also accept those of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length modifiers and conversions of the platform's numeric and object placeholders.
bool isLengthModifier(QChar c)
{
    return c == u'l' || c == u'h' || c == u'q' || c == u'z' || c == u't' || c == u'j';
}

bool isConversion(QChar c)
{
    return c == u'@' || c == u'd' || c == u'i' || c == u'u' || c == u'f' || c == u'g' || c == u'e' || c == u'x'
        || c == u'X' || c == u'o' || c == u's' || c == u'S' || c == u'c' || c == u'C';
}

struct Placeholder {
    qsizetype length = 0; // characters taken by the placeholder; 0 when none starts here
    int number = 0; // argument number (1-based); 0 for "%%"
};

// Reads the placeholder that starts at `at` (a '%'). `sequential` counts the unnumbered ones.
Placeholder readPlaceholder(const QString& text, qsizetype at, int& sequential)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    // Tested first, so the second sign cannot open a placeholder: "100%%d" reads as "100%" and a
    // plain "d".
    if (i < size && text.at(i) == u'%')
        return { 2, 0 };

    int number = 0;
    qsizetype digitsEnd = i;
    // Two digits at most: "%123" is argument 12 followed by the text "3".
    while (digitsEnd < size && isDigit(text.at(digitsEnd)) && digitsEnd - i < 2)
        number = number * 10 + text.at(digitsEnd++).digitValue();
    const bool hasDigits = digitsEnd > i;

    // Positional platform form: "%1$@", "%2$lld" …
    if (hasDigits && number > 0 && digitsEnd < size && text.at(digitsEnd) == u'$') {
        // For "%2$lld", j skips both "l" and stops on "d", giving length 6 and argument 2. The
        // sequential count is untouched.
        qsizetype j = digitsEnd + 1;
        while (j < size && isLengthModifier(text.at(j)))
            ++j;
        if (j < size && isConversion(text.at(j)))
            return { j + 1 - at, number };
        // Without a conversion, "%1$" is plain text, not Qt's "%1" before a dollar sign.
        return {};
    }
    // Qt form: "%1" … "%99".
    if (hasDigits)
        return number > 0 ? Placeholder { digitsEnd - at, number } : Placeholder {};

    // Sequential platform form: "%@", "%d", "%lld" …
    while (i < size && isLengthModifier(text.at(i)))
        ++i;
    // The count grows only on a complete match. In "50 % du parc" a space follows the sign, so it
    // stays text.
    if (i < size && isConversion(text.at(i)))
        return { i + 1 - at, ++sequential };
    return {};
}

// Copies the pattern from left to right and lets write append what replaces each placeholder. What
// write appends is not read again, and numbering restarts with each call.
template <typename Write> QString rewrite(const QString& pattern, Write write)
{
    QString result;
    result.reserve(pattern.size());
    int sequential = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern.at(i) == u'%') {
            const Placeholder placeholder = readPlaceholder(pattern, i, sequential);
            if (placeholder.length > 0) {
                write(result, placeholder, QStringView(pattern).mid(i, placeholder.length));
                i += placeholder.length;
                continue;
            }
        }
        // A "%" that opens no placeholder is copied alone, and reading resumes just after it.
        result.append(pattern.at(i++));
    }
    return result;
}

} // namespace

QString lookup(const char* context, const QString& key)
{
    // Held in a variable so that the bytes outlive the pointer passed to translate().
    const QByteArray source = key.toUtf8();
    return QCoreApplication::translate(context, source.constData());
}

QString lookup(const char* context, const QString& key, int count)
{
    const QByteArray source = key.toUtf8();
    return QCoreApplication::translate(context, source.constData(), nullptr, count);
}

// Qt's own "%1" is read as argument 1 and written back the same, so a converted pattern without
// "%%" can pass through again.
QString qtPlaceholders(const QString& pattern)
{
    return rewrite(pattern, [](QString& out, const Placeholder& placeholder, QStringView) {
        if (placeholder.number == 0)
            out.append(u'%');
        else
            out.append(u'%').append(QString::number(placeholder.number));
    });
}

// Numbers start at 1, the list at 0. "%@" and "%1" in one pattern both take the first argument;
// surplus arguments are ignored.
QString format(const QString& pattern, const QStringList& args)
{
    return rewrite(pattern, [&args](QString& out, const Placeholder& placeholder, QStringView written) {
        if (placeholder.number == 0)
            out.append(u'%');
        else if (placeholder.number <= args.size())
            out.append(args.at(placeholder.number - 1));
        else
            out.append(written);
    });
}

} // namespace Localization
