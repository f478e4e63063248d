// Text rules of the platform: canonical equality, folding, localised standard order and containment, UUID texts.
#pragma once

#include <QLocale>
#include <QString>
#include <QUuid>
#include <optional>

// The text rules every list, search and stored key of the system relies on.
//
// "Current locale" means QLocale() (the default locale), read at each call. Folding removes
// letter case with Unicode full case folding (so "ß" folds to "ss" and ligatures such as "ﬁ" to
// "fi") and diacritics by removing the non-spacing marks of the canonical decomposition; the result
// is in NFC. Turkic locales fold I to dotless ı as their case rules say.
namespace TextKit
{

// Equality under Unicode canonical equivalence: a decomposed é equals the precomposed one;
// case, accents and spaces still count.
bool canonicalEquals(const QString& a, const QString& b);

// Case folding alone (accents kept), by the case rules of the given locale.
QString foldCase(const QString& text, const QLocale& locale = QLocale());
// Case and diacritic folding, by the case rules of the given locale. QLocale::c() folds with no
// locale at all.
QString foldCaseAndDiacritics(const QString& text, const QLocale& locale = QLocale());

// The folded form the containment test compares, for search code that folds its texts once
// ahead of time: a needle is found in a haystack when foldForSearch(haystack) contains
// foldForSearch(needle) and that folded needle is not empty.
QString foldForSearch(const QString& text);

// Key under which names count as the same: trimmed of Unicode white space and line breaks
// at both ends, then folded for case and diacritics in the current locale.
QString nameKey(const QString& text);

// The locale whose collation orders names for `locale`: QCollator compares code units for the C
// locale, without numeric order, so the collation of American English stands in for it and digit
// runs still compare by value.
QLocale collationLocale(const QLocale& locale);

// The order in which a file browser lists names (-1, 0 or 1): collation of the current locale with
// digit runs compared by value, case and character width ignored at first; then case, then code
// points break the remaining ties, so only canonically equal texts compare as 0.
int localizedStandardCompare(const QString& a, const QString& b);

// Whether the haystack contains the needle, ignoring case and diacritics in the current locale.
// An empty needle is never contained (as the platform's localizedStandardContains answers).
bool localizedStandardContains(const QString& haystack, const QString& needle);
// Whether the haystack contains the needle, ignoring case only (accents must match) in the
// current locale. An empty needle is never contained.
bool localizedCaseInsensitiveContains(const QString& haystack, const QString& needle);

// The canonical text of a UUID: 36 characters, upper-case hexadecimal 8-4-4-4-12 with hyphens.
QString uuidText(const QUuid& uuid);
// Reads the 8-4-4-4-12 hexadecimal form in either case; anything else (braces, spaces,
// missing hyphens) gives nothing.
std::optional<QUuid> parseUuid(QStringView text);

} // namespace TextKit
