// Case- and accent-insensitive forms of texts, and the white-space trims that go with them.
#pragma once

#include <QString>
#include <QStringView>

// Names, header cells and serial numbers are compared in a folded form: without regard to case
// and to diacritics, independent of the locale. Folding keeps every other character as it is
// (the typographic and the ASCII apostrophes stay different).
namespace FoldedText
{

// U+0009 and every space separator (category Zs).
bool isSpaceOrTab(char16_t c);
// Spaces and tabs plus U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isWhiteSpace(char16_t c);

QString trimmedSpacesAndTabs(const QString& text);
QString trimmedWhiteSpace(const QString& text);
bool isBlank(QStringView text); // empty or white space only

// Case and diacritics folded with no locale (TextKit's folding): "Électroménager" and
// "ELECTROMENAGER" give the same text.
QString folded(const QString& text);
// folded(), then trimmed of white space at both ends.
QString foldedForm(const QString& text);

} // namespace FoldedText
