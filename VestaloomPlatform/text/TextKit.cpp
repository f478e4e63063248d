// Text rules of the platform: canonical equality, folding, localised standard order and containment, UUID texts.
#include "text/TextKit.h"

#include <QCollator>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace TextKit
{
namespace
{

const icu::Normalizer2* nfc()
{
    // The status serves only the first call, which initialises the static; ICU owns the instance,
    // so nobody deletes it.
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return instance;
}

const icu::Normalizer2* nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
    return instance;
}

icu::UnicodeString toIcu(const QString& text)
{
    // This constructor aliases the characters instead of copying them, so the result is valid only
    // while `text` lives unchanged.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString textFromIcu(const icu::UnicodeString& text)
{
    // A deep copy, so the result may outlive the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString normalized(const icu::Normalizer2* form, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source = toIcu(text);
    // Text already in the wanted form comes back as it is, sharing its data.
    if (form->isNormalized(source, status) && U_SUCCESS(status))
        return text;
    // ICU functions do nothing when handed a failed status, so it is cleared before the second
    // call.
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = form->normalize(source, status);
    return U_SUCCESS(status) ? textFromIcu(result) : text;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool usesTurkicCase(const QLocale& locale)
{
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

icu::UnicodeString caseFolded(const icu::UnicodeString& text, const QLocale& locale)
{
    icu::UnicodeString result(text);
    result.foldCase(usesTurkicCase(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    return result;
}

QString fold(const QString& text, const QLocale& locale, bool diacritics)
{
    // Most names are plain ASCII: lower-casing them is the whole fold (except for Turkic I).
    if (isAscii(text) && !usesTurkicCase(locale))
        return text.toLower();

    const icu::UnicodeString folded = caseFolded(toIcu(text), locale);
    UErrorCode status = U_ZERO_ERROR;
    if (!diacritics) {
        // Folding can leave a text out of NFC, so composition comes last; if it fails, the folded
        // text is still returned.
        const icu::UnicodeString composed = nfc()->normalize(folded, status);
        return U_SUCCESS(status) ? textFromIcu(composed) : textFromIcu(folded);
    }
    const icu::UnicodeString decomposed = nfd()->normalize(folded, status);
    if (U_FAILURE(status))
        return textFromIcu(folded);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        // Read by code point, so a surrogate pair is judged as one character and skipped as two
        // units.
        const UChar32 c = decomposed.char32At(i);
        // "é" decomposes to e and U+0301, and the mark is dropped. Letters without a
        // decomposition, such as "ø", stay as they are.
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
        i += U16_LENGTH(c);
    }
    const icu::UnicodeString composed = nfc()->normalize(bare, status);
    return U_SUCCESS(status) ? textFromIcu(composed) : textFromIcu(bare);
}

// Code point order (not UTF-16 unit order, which puts supplementary characters before U+E000…U+FFFF).
int compareCodePoints(const QString& a, const QString& b)
{
    const icu::UnicodeString left = toIcu(a);
    const icu::UnicodeString right = toIcu(b);
    // U+1F600 comes after U+FF01 here, although its first unit, D83D, is smaller than FF01.
    const int8_t order = left.compareCodePointOrder(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// QCollator is costly to build, so each thread keeps one pair for the current locale.
struct Collators {
    // The locale asked for, not the one collationLocale() puts in its place; otherwise the C
    // locale would never match the cache and the pair would be rebuilt at each call.
    QLocale locale;
    QCollator primary; // case ignored: the order proper
    QCollator tertiary; // case counted: the first tie-break

    explicit Collators(const QLocale& l)
        : locale(l)
        , primary(collationLocale(l))
        , tertiary(collationLocale(l))
    {
        // Digit runs compare by value: "Four 9" comes before "Four 10".
        primary.setNumericMode(true);
        primary.setCaseSensitivity(Qt::CaseInsensitive);
        tertiary.setNumericMode(true);
        tertiary.setCaseSensitivity(Qt::CaseSensitive);
    }
};

Collators& collatorsForCurrentLocale()
{
    thread_local std::optional<Collators> cached;
    const QLocale current;
    // The default locale can change while the program runs, so it is compared at each call. A
    // rebuild replaces the pair in place, behind references handed out earlier on this thread.
    if (!cached || cached->locale != current)
        cached.emplace(current);
    return *cached;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

bool isHexDigit(QChar c)
{
    // Only ASCII digits pass; QChar::isDigit() would also accept the digits of other scripts.
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

QLocale collationLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

bool canonicalEquals(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return normalized(nfc(), a) == normalized(nfc(), b);
}

QString foldCase(const QString& text, const QLocale& locale)
{
    return fold(text, locale, false);
}

QString foldCaseAndDiacritics(const QString& text, const QLocale& locale)
{
    return fold(text, locale, true);
}

QString foldForSearch(const QString& text)
{
    return fold(text, QLocale(), true);
}

QString nameKey(const QString& text)
{
    // QString::trimmed removes exactly the platform's white space and newline set:
    // U+0009…U+000D, U+0085 and the separators Zs, Zl and Zp (U+00A0, U+2003, U+2028 …).
    return fold(text.trimmed(), QLocale(), true);
}

int localizedStandardCompare(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    Collators& collators = collatorsForCurrentLocale();
    if (const int order = collators.primary.compare(a, b); order != 0)
        return sign(order);
    // Names that differ only in case, such as "four" and "Four", tie above and are separated here.
    if (const int order = collators.tertiary.compare(a, b); order != 0)
        return sign(order);
    // Both sides are normalised first, so a precomposed and a decomposed "é" end as 0.
    return compareCodePoints(normalized(nfc(), a), normalized(nfc(), b));
}

bool localizedStandardContains(const QString& haystack, const QString& needle)
{
    const QString foldedNeedle = foldForSearch(needle);
    // Tested after folding, as a needle made only of combining marks folds to nothing, and
    // contains() finds an empty text everywhere.
    if (foldedNeedle.isEmpty())
        return false;
    return foldForSearch(haystack).contains(foldedNeedle);
}

bool localizedCaseInsensitiveContains(const QString& haystack, const QString& needle)
{
    // Read once, so both texts are folded by the same rules.
    const QLocale current;
    const QString foldedNeedle = fold(needle, current, false);
    if (foldedNeedle.isEmpty())
        return false;
    return fold(haystack, current, false).contains(foldedNeedle);
}

QString uuidText(const QUuid& uuid)
{
    // Written digit by digit: toUpper() is a full Unicode case mapping, and identifiers are
    // formatted for every event, link and search entry of the park.
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // 32 digits and 4 hyphens. The buffer starts uninitialised, so the writes below must fill all
    // 36 places.
    QString text(36, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // Writes the highest digit first and keeps leading zeros: width 4 shifts by 12, 8, 4 and 0, so
    // 0xAB gives "00AB".
    const auto put = [&out](quint64 value, int width) {
        for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
            *out++ = digits[(value >> shift) & 0xF];
    };
    put(uuid.data1, 8);
    *out++ = u'-';
    put(uuid.data2, 4);
    *out++ = u'-';
    put(uuid.data3, 4);
    *out++ = u'-';
    // The first two bytes of data4 make the fourth group; the other six make the last.
    put((quint64(uuid.data4[0]) << 8) | uuid.data4[1], 4);
    *out++ = u'-';
    // Six bytes gathered into one 48-bit number, the first byte highest, which gives 12 digits.
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = (node << 8) | uuid.data4[i];
    put(node, 12);
    return text;
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The places follow from the group widths: 8, then 8 + 1 + 4 = 13, then 18 and 23.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    // The shape is already checked, so the braced form that fromString() also reads never gets
    // here. The all-zero UUID is returned as a value, not as nothing.
    return QUuid::fromString(text);
}

} // namespace TextKit
