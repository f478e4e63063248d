/*
 * Turns the recognised text of a receipt into suggested values by means of patterns, word lists
 * and line rules. parse runs each search separately over the text, so one that finds nothing
 * leaves just its own field empty. Text reaches ICU as UTF-16, which lets the offsets ICU finds
 * cut the QString directly. Lengths are counted in grapheme clusters instead, so an accented
 * letter counts once however it is encoded. Nothing is kept between calls but constant patterns
 * and a keyword table built on first use.
 */
#include "integrations/ReceiptSuggestions.h"

#include "calendar/Calendar.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace
{
// Both types hold UTF-16, so an index into one string is valid in the other; the searches below
// rely on this when they pass ICU offsets to QString::mid.
icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The length is passed along because the buffer of a UnicodeString need not end in a null.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Full Unicode case mappings of the root locale: independent of the user's language.
QString lowercased(const QString& text)
{
    icu::UnicodeString s = toIcu(text);
    s.toLower(icu::Locale::getRoot());
    return fromIcu(s);
}

// Serves as a test for capitals: a string equal to its own uppercase form has no lower-case letter
// to change, and digits and hyphens map to themselves.
QString uppercased(const QString& text)
{
    icu::UnicodeString s = toIcu(text);
    s.toUpper(icu::Locale::getRoot());
    return fromIcu(s);
}

// A user-perceived character is a letter or a number by its first code point.
bool isLetter(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC);
}

// Wider than decimal digits: a fraction or a superscript two has a numeric type as well. Code that
// needs plain digits, such as integer and amountFrom, tests for ASCII itself.
bool isNumber(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// The text cut into user-perceived characters (grapheme clusters).
QStringList graphemes(const QString& text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break data, one code unit sequence per code point.
        for (char32_t c : text.toUcs4())
            out.append(QString::fromUcs4(&c, 1));
        return out;
    }
    // The iterator reads this string in place, so it has to stay alive and unchanged until the
    // loop ends.
    const icu::UnicodeString s = toIcu(text);
    it->setText(s);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.append(text.mid(start, end - start));
    return out;
}

// An empty grapheme gives 0, which is neither letter nor number. A surrogate pair is joined first,
// so that characters beyond U+FFFF are classified by their real code point.
char32_t firstCodePoint(const QString& grapheme)
{
    return grapheme.isEmpty() ? 0
        : grapheme.at(0).isHighSurrogate() && grapheme.size() > 1
        ? QChar::surrogateToUcs4(grapheme.at(0), grapheme.at(1))
        : grapheme.at(0).unicode();
}

bool graphemeIsLetter(const QString& g)
{
    return isLetter(firstCodePoint(g));
}

bool graphemeIsNumber(const QString& g)
{
    return isNumber(firstCodePoint(g));
}

// An ASCII decimal integer, as the parser reads its groups; anything else is no number.
std::optional<int> integer(const QString& text)
{
    // Nine digits at most keep the sum in range: 999,999,999 is below the int limit of
    // 2,147,483,647, so the loop cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        // The \d of ICU also matches the digits of other scripts, so a captured group can still be
        // refused here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Cuts at each single newline character; the pair CR LF leaves an empty piece between the two,
// which the blank test drops. The index runs one past the end so that a last line without a
// newline is kept too.
QStringList keptLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isNewline(text.at(i).unicode()))
            continue;
        const QString line = text.mid(start, i - start);
        start = i + 1;
        bool blank = true;
        for (QChar c : line)
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
                blank = false;
                break;
            }
        if (!blank)
            lines.append(line);
    }
    return lines;
}

// A day, month and year made leniently: month 13 is January of the next year, day 0 the last
// day of the month before.
std::optional<QDateTime> lenientDate(int year, int month, int day, const Calendar& calendar)
{
    // Counting starts on 1 January, by months and then by days, so that excess rolls over:
    // 31/02/2024 becomes 1 February plus 30 days, which is 2 March 2024.
    const QDate first(year, 1, 1);
    if (!first.isValid())
        return std::nullopt;
    const QDate date = first.addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    return calendar.makeDate(date.year(), date.month(), date.day());
}

// The keywords have to be written in lower case, because categorySymbolIn lowercases the text but
// not the table.
struct CategoryRow {
    QString symbol;
    QSet<QString> keywords;
};

// The order of the rows never decides a result, since rows that share the best score yield no
// symbol.
const std::vector<CategoryRow>& categoryKeywords()
{
    static const std::vector<CategoryRow> table = [] {
        const auto row = [](const char* symbol, std::initializer_list<const char*> words) {
            CategoryRow r { QString::fromLatin1(symbol), {} };
            // Composed form, as for the words of the text, so that é written as one code point
            // equals e followed by a combining accent.
            for (const char* w : words)
                r.keywords.insert(QString::fromUtf8(w).normalized(QString::NormalizationForm_C));
            return r;
        };
        return std::vector<CategoryRow> {
            row("desktopcomputer",
                { "macbook", "imac", "ipad", "iphone", "mba", "mbp", "ordinateur", "laptop", "portable", "ssd", "cpu",
                    "gpu", "ram", "thunderbolt", "trackpad", "clavier", "keyboard", "écran", "display", "moniteur",
                    "processeur", "processor", "memory", "mémoire", "tablette", "smartphone", "téléphone", "imei",
                    "chip", "storage" }),
            row("tv",
                { "téléviseur", "oled", "qled", "casque", "headphones", "soundbar", "enceinte", "speaker", "projecteur",
                    "ampli", "hifi", "airpods", "barre" }),
            row("washer",
                { "lave", "linge", "vaisselle", "réfrigérateur", "congélateur", "four", "micro-ondes", "aspirateur",
                    "hotte", "washing", "dishwasher", "refrigerator", "freezer", "oven", "microwave", "vacuum" }),
            row("wrench.and.screwdriver",
                { "perceuse", "visseuse", "meuleuse", "scie", "tondeuse", "drill", "saw", "mower", "tronçonneuse",
                    "ponceuse", "compresseur" }),
            row("car", { "voiture", "vélo", "vtt", "scooter", "moto", "trottinette", "bicycle", "bike", "vae" }),
        };
    }();
    return table;
}

// Day first, then month. The ranges are loose, up to 39 and 19, because lenientDate rolls the
// excess over.
const QString datePattern = QStringLiteral(R"(\b([0-3]?\d)[/.-]([01]?\d)[/.-](20\d{2}|\d{2})\b)");
// At most 14 non-digits may stand between the label and the number, which runs on across spaces,
// points and commas to its last digit: "Total TTC : 1 234,56 €" captures "1 234,56".
const QString amountPattern = QStringLiteral(R"((?i)(?:total(?:\s+ttc)?|montant)[^\d]{0,14}(\d[\d  .,]*\d|\d))");
// The lazy gap grows until a number with a unit follows: in "garantie no 5, 24 mois" the 5 has no
// unit, so 24 is captured. The dot stops at a line end, so keyword and number must share a line.
const QString extensionPattern
    = QStringLiteral(R"((?i)(?:garantie|extension|warranty).{0,35}?(\d{1,3})\s*(mois|months?|ans?|years?))");
// "serial number" stands before the bare "serial" because the first alternative that matches wins;
// otherwise "number" would be left in the text searched for the serial number.
const QString serialLabelPattern = QString::fromUtf8(
    R"((?i)(?:num[ée]ros?\s*(?:de\s*)?s[ée]rie|n[°o]\s*(?:de\s*)?s[ée]rie|serial\s*numbers?|serial|s/n))");

// The first match's end offset in the text (code units), or nothing.
std::optional<qsizetype> firstMatchEnd(const QString& pattern, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string instead of copying it, so it must be a named variable that
    // outlives the search.
    const icu::UnicodeString input = toIcu(text);
    icu::RegexMatcher matcher(toIcu(pattern), input, 0, status);
    if (U_FAILURE(status) || !matcher.find())
        return std::nullopt;
    status = U_ZERO_ERROR;
    const int32_t end = matcher.end(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return end;
}
} // namespace

std::optional<QStringList> ReceiptSuggestions::firstMatchGroups(const QString& pattern, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = toIcu(text);
    icu::RegexMatcher matcher(toIcu(pattern), input, 0, status);
    if (U_FAILURE(status) || !matcher.find())
        return std::nullopt;
    QStringList groups;
    for (int32_t g = 0; g <= matcher.groupCount(); ++g) {
        // Reset for each group, since ICU calls do nothing while the status holds an error; one
        // failed group would otherwise blank those after it.
        status = U_ZERO_ERROR;
        const int32_t start = matcher.start(g, status);
        if (U_FAILURE(status) || start < 0) {
            groups.append(QString());
            continue;
        }
        groups.append(text.mid(start, matcher.end(g, status) - start));
    }
    return groups;
}

QStringList ReceiptSuggestions::words(const QString& text)
{
    QStringList out;
    QString run;
    for (const QString& g : graphemes(text)) {
        if (graphemeIsLetter(g) || graphemeIsNumber(g)) {
            run += g;
        } else if (!run.isEmpty()) {
            out.append(run);
            run.clear();
        }
    }
    // A word at the very end of the text has no separator after it to close the run.
    if (!run.isEmpty())
        out.append(run);
    return out;
}

// The last point or comma is the decimal mark only if one or two characters follow it; other marks
// count as grouping. "1 234,56" gives 1234.56 and "1.234,5" gives 1234.5, but "1.234" gives 1234,
// as three digits follow.
std::optional<double> ReceiptSuggestions::amountFrom(const QString& captured)
{
    QString a = captured;
    a.remove(QChar(u' ')).remove(QChar(u'\u00A0')).remove(QChar(u'\u202F'));
    if (a.isEmpty())
        return std::nullopt;
    const qsizetype separator = std::max(a.lastIndexOf(QLatin1Char('.')), a.lastIndexOf(QLatin1Char(',')));
    QString number;
    const auto digitsOf = [](const QString& part) {
        QString digits;
        for (const QString& g : graphemes(part))
            if (graphemeIsNumber(g))
                digits += g;
        return digits;
    };
    if (separator < 0) {
        number = a;
    } else {
        const qsizetype after = a.size() - separator - 1;
        if (after == 1 || after == 2)
            number = digitsOf(a.left(separator)) + QLatin1Char('.') + a.mid(separator + 1);
        else
            number = digitsOf(a);
    }
    // Read whole, "." as the decimal mark whatever the locale; only ASCII digits are numbers.
    for (QChar c : number)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('.'))
            return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(number, &ok);
    // A capture made of marks alone, such as ",", leaves an empty number and ends here.
    if (!ok)
        return std::nullopt;
    return value;
}

// Returns the first token after the label that has 6 to 30 characters, no lower-case letter, and
// both a letter and a number. In "Serial Number: ABCDEF 12-AB34" the token ABCDEF lacks a number,
// so 12-AB34 is the result. Only the first label in the text is tried.
std::optional<QString> ReceiptSuggestions::serialNumberIn(const QString& text)
{
    const std::optional<qsizetype> end = firstMatchEnd(serialLabelPattern, text);
    if (!end)
        return std::nullopt;
    // The window keeps codes printed much farther down from being taken for the serial number.
    const QStringList window = graphemes(text.mid(*end)).mid(0, 80);
    QStringList tokens;
    QStringList current;
    const auto flush = [&] {
        if (!current.isEmpty())
            tokens.append(current.join(QString()));
        current.clear();
    };
    for (const QString& g : window) {
        if (graphemeIsLetter(g) || graphemeIsNumber(g) || g == QLatin1String("-"))
            current.append(g);
        else
            flush();
    }
    flush();
    for (const QString& token : tokens) {
        const qsizetype length = graphemes(token).size();
        if (length < 6 || length > 30 || uppercased(token) != token)
            continue;
        bool letter = false;
        bool number = false;
        for (const QString& g : graphemes(token)) {
            letter = letter || graphemeIsLetter(g);
            number = number || graphemeIsNumber(g);
        }
        if (letter && number)
            return token;
    }
    return std::nullopt;
}

// A row scores one point for each of its keywords present, however often a word is repeated.
// "Lave-linge" splits into two words and scores 2 for washer; "vélo portable" gives car and
// desktopcomputer one each, and the tie yields nothing.
std::optional<QString> ReceiptSuggestions::categorySymbolIn(const QString& text)
{
    QSet<QString> tokens;
    for (const QString& word : words(lowercased(text)))
        tokens.insert(word.normalized(QString::NormalizationForm_C));
    int best = 0;
    std::optional<QString> symbol;
    bool tie = false;
    for (const CategoryRow& row : categoryKeywords()) {
        int score = 0;
        for (const QString& keyword : row.keywords)
            if (tokens.contains(keyword))
                ++score;
        if (score > best) {
            best = score;
            symbol = row.symbol;
            // A higher score ends a tie between lower ones.
            tie = false;
        } else if (score == best && score > 0) {
            tie = true;
        }
    }
    if (best < 1 || tie)
        return std::nullopt;
    return symbol;
}

std::optional<QString> ReceiptSuggestions::matchingName(const QString& text, const QStringList& names)
{
    const QString haystack = lowercased(text);
    std::optional<QString> best;
    qsizetype bestLength = -1;
    for (const QString& name : names) {
        const QString needle = lowercased(name);
        // indexOf finds an empty needle at position 0, so an empty name has to be passed over
        // before the search.
        if (needle.isEmpty())
            continue;
        const qsizetype at = haystack.indexOf(needle);
        if (at < 0)
            continue;
        const QStringList before = graphemes(haystack.left(at));
        const QStringList after = graphemes(haystack.mid(at + needle.size()));
        const auto isWordPart = [](const QString& g) { return graphemeIsLetter(g) || graphemeIsNumber(g); };
        // A letter or number touching either side refuses the match: "ora" inside "coral" fails
        // because of the c before it.
        if ((!before.isEmpty() && isWordPart(before.last())) || (!after.isEmpty() && isWordPart(after.first())))
            continue;
        const qsizetype length = graphemes(name).size();
        if (length > bestLength) {
            bestLength = length;
            best = name;
        }
    }
    return best;
}

ReceiptSuggestions ReceiptSuggestions::parse(const QString& text)
{
    return parse(text, Calendar::current());
}

ReceiptSuggestions ReceiptSuggestions::parse(const QString& text, const Calendar& calendar)
{
    ReceiptSuggestions s;
    const QStringList lines = keptLines(text);
    const QString lower = lowercased(text);
    // Independent of extensionMonths: the word alone is enough, even when no length can be read.
    s.mentionsWarranty = lower.contains(QLatin1String("garantie")) || lower.contains(QLatin1String("warranty"))
        || lower.contains(QLatin1String("extension"));

    if (const auto date = firstMatchGroups(datePattern, text); date && date->size() >= 4) {
        const auto day = integer(date->at(1));
        const auto month = integer(date->at(2));
        auto year = integer(date->at(3));
        if (day && month && year) {
            // Two-digit years are placed in this century, so 24 becomes 2024.
            if (*year < 100)
                *year += 2000;
            s.purchaseDate = lenientDate(*year, *month, *day, calendar);
        }
    }
    if (const auto amount = firstMatchGroups(amountPattern, text); amount && amount->size() >= 2)
        s.amount = amountFrom(amount->at(1));
    s.serialNumber = serialNumberIn(text);
    s.categorySymbol = categorySymbolIn(text);
    if (const auto length = firstMatchGroups(extensionPattern, text); length && length->size() >= 3) {
        if (const auto n = integer(length->at(1))) {
            const QString unit = lowercased(length->at(2));
            const bool years = unit.startsWith(QLatin1String("an")) || unit.startsWith(QLatin1String("year"));
            // Stored in months whatever the unit: "2 ans" and "24 mois" both give 24.
            s.extensionMonths = years ? *n * 12 : *n;
        }
    }
    // The first line of 3 to 69 characters that holds a letter becomes the vendor, so a line with
    // nothing but a date or a phone number is passed over. The line is kept whole, outer spaces
    // included.
    for (const QString& line : lines) {
        const QStringList characters = graphemes(line);
        if (characters.size() < 3 || characters.size() > 69)
            continue;
        if (std::any_of(characters.cbegin(), characters.cend(), graphemeIsLetter)) {
            s.vendor = line;
            break;
        }
    }
    return s;
}
