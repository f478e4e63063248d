// Tests of TextKit: canonical equality, name keys, folding, the localised standard order and containment, UUID texts.
#include "text/TextKit.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// Both constants display the same letter, but one is a single code point and the other two, so
// QString's own == finds them different. canonicalEquals has to see past that.
const QString kPrecomposedE = QStringLiteral(u"\u00E9"); // é
const QString kDecomposedE = QStringLiteral(u"e\u0301"); // e + combining acute accent

struct EqualityCase {
    const char* name;
    QString a;
    QString b;
    bool equal;
};

TEST(TextKit, CanonicalEqualsTreatsCanonicalFormsAsOneText)
{
    // Only the first and last rows are equal. Canonical equivalence joins a letter and its accent
    // but keeps the fi ligature apart from "fi", since that is a mere compatibility mapping. The
    // last row pairs a null QString with an empty one, which must not be told apart.
    const EqualityCase cases[] = {
        { "decomposed é equals precomposed é", QStringLiteral("L") + kDecomposedE + QStringLiteral("gale"),
            QStringLiteral(u"L\u00E9gale"), true },
        { "case counts", QStringLiteral("Vendeur"), QStringLiteral("vendeur"), false },
        { "accents count", QStringLiteral("Legale"), QStringLiteral(u"L\u00E9gale"), false },
        { "surrounding spaces count", QStringLiteral("Extension "), QStringLiteral("Extension"), false },
        { "apostrophes differ", QStringLiteral(u"d\u2019achat"), QStringLiteral("d'achat"), false },
        { "compatibility forms differ", QStringLiteral(u"\uFB01n"), QStringLiteral("fin"), false },
        { "empty texts", QString(), QStringLiteral(""), true },
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextKit::canonicalEquals(c.a, c.b), c.equal);
        // The swapped call checks symmetry: normalising just one of the two arguments would pass
        // in one direction and fail in the other.
        EXPECT_EQ(TextKit::canonicalEquals(c.b, c.a), c.equal);
    }
}

struct KeyCase {
    const char* name;
    QString text;
    QString key;
};

TEST(TextKit, NameKeyTrimsAndFoldsCaseAndDiacritics)
{
    // White space is cut at the ends only, so "  Fnac  Darty " keeps its two inner spaces. Folding
    // can lengthen a text, as ß becomes "ss", so a key's length says nothing about the name's. The
    // oe ligature has no decomposition and is only lowered, and U+200B is a format character
    // rather than a space, so trimming leaves it in place.
    const KeyCase cases[] = {
        { "accented capitals", QStringLiteral(u"\u00C9lectrom\u00E9nager"), QStringLiteral("electromenager") },
        { "decomposed accents", QStringLiteral("E\u0301lectrome\u0301nager"), QStringLiteral("electromenager") },
        { "spaces and line breaks", QStringLiteral(" \t Lave-Linge\r\n"), QStringLiteral("lave-linge") },
        { "no-break and em spaces", QStringLiteral(u"\u00A0Bosch\u2003"), QStringLiteral("bosch") },
        { "line and paragraph separators", QStringLiteral(u"\u2028Miele\u2029\u0085"), QStringLiteral("miele") },
        { "inner spaces stay", QStringLiteral("  Fnac  Darty "), QStringLiteral("fnac  darty") },
        { "sharp s folds to ss", QStringLiteral(u"Stra\u00DFe"), QStringLiteral("strasse") },
        { "ligature folds to its letters", QStringLiteral(u"\uFB01let"), QStringLiteral("filet") },
        { "oe ligature is a letter of its own", QStringLiteral(u"\u0152uvre"), QStringLiteral(u"\u0153uvre") },
        { "cedilla", QStringLiteral(u"Gar\u00C7on"), QStringLiteral("garcon") },
        { "typographic apostrophe stays", QStringLiteral(u"L\u2019Atelier"), QStringLiteral(u"l\u2019atelier") },
        { "blank only", QStringLiteral(u" \u00A0\n\t"), QString() },
        { "zero-width space is not white space", QStringLiteral(u"\u200Bx"), QStringLiteral(u"\u200Bx") },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextKit::nameKey(c.text), c.key);
    }
}

TEST(TextKit, FoldingFollowsTheLocalesCaseRules)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    EXPECT_EQ(TextKit::foldCaseAndDiacritics(QStringLiteral("ISTANBUL"), turkish), QStringLiteral(u"\u0131stanbul"));
    EXPECT_EQ(TextKit::foldCaseAndDiacritics(QStringLiteral(u"\u0130stanbul"), turkish), QStringLiteral("istanbul"));
    EXPECT_EQ(TextKit::foldCaseAndDiacritics(QStringLiteral("ISTANBUL"), QLocale::c()), QStringLiteral("istanbul"));
    EXPECT_EQ(
        TextKit::foldCaseAndDiacritics(QStringLiteral(u"\u0130stanbul"), QLocale::c()), QStringLiteral("istanbul"));

    // Case folding alone keeps accents, in the composed form
    EXPECT_EQ(TextKit::foldCase(QStringLiteral("E\u0301TE\u0301")), QStringLiteral(u"\u00E9t\u00E9"));
    EXPECT_EQ(TextKit::foldForSearch(QStringLiteral(u"\u00C9LECTROm\u00E9nager")), QStringLiteral("electromenager"));
}

// The two flags are the expected results of two different functions. Ignoring accents as well can
// only find more, so a row with caseInsensitive true needs standard true too.
struct ContainsCase {
    const char* name;
    QString haystack;
    QString needle;
    bool standard; // case and diacritics ignored
    bool caseInsensitive; // case ignored, accents count
};

TEST(TextKit, ContainmentIgnoresCaseAndDiacriticsOrCaseOnly)
{
    // An empty needle is expected to be found nowhere, unlike in QString::contains, and a needle
    // made only of combining marks counts the same way because nothing of it is left after
    // folding. "GROSSE" is found in "Große" even when accents count, since ß to ss belongs to case
    // folding.
    const ContainsCase cases[] = {
        { "capitals without accents", QStringLiteral(u"\u00E9lectrom\u00E9nager"), QStringLiteral("ELECTRO"), true,
            false },
        { "same accents other case", QStringLiteral(u"\u00C9lectrom\u00E9nager"), QStringLiteral(u"\u00E9LECTRO"), true,
            true },
        { "accented needle, plain haystack", QStringLiteral("Refrigerateur"), QStringLiteral(u"frig\u00E9"), true,
            false },
        { "decomposed haystack", QStringLiteral("Cafe\u0301 moulu"), QStringLiteral(u"CAF\u00C9"), true, true },
        { "inner spaces must match", QStringLiteral("Lave linge"), QStringLiteral("lave  linge"), false, false },
        { "longer needle", QStringLiteral("four"), QStringLiteral("fours"), false, false },
        { "empty needle", QStringLiteral("four"), QString(), false, false },
        { "needle of marks only", QStringLiteral(u"\u00E9t\u00E9"), QStringLiteral(u"\u0301"), false, false },
        { "sharp s against ss", QStringLiteral(u"Gro\u00DFe Waschmaschine"), QStringLiteral("GROSSE"), true, true },
    };
    for (const ContainsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextKit::localizedStandardContains(c.haystack, c.needle), c.standard);
        EXPECT_EQ(TextKit::localizedCaseInsensitiveContains(c.haystack, c.needle), c.caseInsensitive);
        // QString::contains returns true for an empty needle, while the table expects false for
        // the empty and marks-only rows. Code that searches in folded texts therefore has to
        // handle a needle that folds to nothing by itself.
        if (!c.needle.isEmpty() && !TextKit::foldForSearch(c.needle).isEmpty()) {
            // Search code that folds ahead of time finds the same texts.
            EXPECT_EQ(TextKit::foldForSearch(c.haystack).contains(TextKit::foldForSearch(c.needle)), c.standard);
        }
    }
}

// The expected value is compared exactly, so localizedStandardCompare must return -1, 0 or 1 and
// not just any number of the right sign.
struct OrderCase {
    const char* name;
    QString a;
    QString b;
    int expected;
};

TEST(TextKit, LocalizedStandardCompareIsTheFileBrowserOrder)
{
    // The rows show the order of the criteria: letters and number values first, then accents, then
    // case. "Etagere" comes before "étagère" although lower case wins a plain tie, because the
    // accent is weighed before the case. "file01" and "file1" have equal number values but must
    // still not tie; 0 is kept for canonically equal texts.
    const OrderCase cases[] = {
        { "digit runs compare by value", QStringLiteral("Lave-linge 2"), QStringLiteral("Lave-linge 10"), -1 },
        { "case is ignored at first", QStringLiteral("aspirateur"), QStringLiteral("Bouilloire"), -1 },
        { "case breaks a tie: lower case first", QStringLiteral("abc"), QStringLiteral("ABC"), -1 },
        { "accents after their letter", QStringLiteral("etagere"), QStringLiteral(u"\u00C9tag\u00E8re"), -1 },
        { "accent weighs more than case", QStringLiteral("Etagere"), QStringLiteral(u"\u00E9tag\u00E8re"), -1 },
        { "canonically equal texts tie", QStringLiteral(u"Caf\u00E9"), QStringLiteral("Cafe\u0301"), 0 },
        { "leading zeros still give an order", QStringLiteral("file01"), QStringLiteral("file1"), -1 },
        { "identical texts tie", QStringLiteral("Four"), QStringLiteral("Four"), 0 },
        { "prefix first", QStringLiteral("Four"), QStringLiteral("Four micro-ondes"), -1 },
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextKit::localizedStandardCompare(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, and a tie must stay a tie. A sort that uses
        // this comparison relies on that.
        EXPECT_EQ(TextKit::localizedStandardCompare(c.b, c.a), -c.expected);
    }
}

TEST(TextKit, SortingWithTheStandardOrderIsTotal)
{
    QStringList names = {
        QStringLiteral("Lave-linge 10"),
        QStringLiteral("lave-linge 2"),
        QStringLiteral("Lave-linge 2"),
        QStringLiteral(u"\u00C9tag\u00E8re"),
        QStringLiteral("Aspirateur"),
        QStringLiteral("etagere"),
        QStringLiteral("Lave-linge 9"),
    };
    // std::sort needs a strict order, so the comparison is reduced to "less than zero", which is
    // false for equal texts. std::sort is not stable either: if "lave-linge 2" and "Lave-linge 2"
    // tied, their order would be unspecified and the expected list could not be relied on.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return TextKit::localizedStandardCompare(a, b) < 0; });
    const QStringList expected = {
        QStringLiteral("Aspirateur"),
        QStringLiteral("etagere"),
        QStringLiteral(u"\u00C9tag\u00E8re"),
        QStringLiteral("lave-linge 2"),
        QStringLiteral("Lave-linge 2"),
        QStringLiteral("Lave-linge 9"),
        QStringLiteral("Lave-linge 10"),
    };
    EXPECT_EQ(names, expected);
}

TEST(TextKit, TheCLocaleStillOrdersDigitRunsByValue)
{
    // A default-constructed QLocale is the current default, so this remembers what to restore. The
    // default is shared by the whole process, and without the restore later tests would run under
    // the C locale.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    const int order
        = TextKit::localizedStandardCompare(QStringLiteral("Lave-linge 2"), QStringLiteral("Lave-linge 10"));
    // By code point C (0x43) comes before b (0x62), which would give 1. The expected -1 shows that
    // case is ignored at first here as well.
    const int caseFirst = TextKit::localizedStandardCompare(QStringLiteral("b"), QStringLiteral("C"));
    QLocale::setDefault(previous);
    EXPECT_EQ(order, -1);
    EXPECT_EQ(caseFirst, -1);
}

TEST(TextKit, UuidTextIsUpperCaseWithoutBraces)
{
    // QUuid takes the braced lower-case form, and its toString gives that form back by default, so
    // both the braces and the case have to change on the way to the text.
    const QUuid uuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    EXPECT_EQ(TextKit::uuidText(uuid), QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    // A null UUID gives a full text of zeros rather than an empty one.
    EXPECT_EQ(TextKit::uuidText(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

struct UuidCase {
    const char* name;
    QString text;
    bool accepted;
};

TEST(TextKit, ParseUuidAcceptsOnlyTheHyphenatedFormInEitherCase)
{
    const QUuid expected(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    // QUuid itself reads the braced form, so parseUuid is stricter than the class it returns. The
    // misplaced hyphen row still has 36 characters and four hyphens, so checking length and hyphen
    // count would not be enough to reject it.
    const UuidCase cases[] = {
        { "upper case", QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"), true },
        { "lower case", QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"), true },
        { "mixed case", QStringLiteral("6Ba7B810-9dAD-11d1-80b4-00C04fd430c8"), true },
        { "braces", QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"), false },
        { "no hyphens", QStringLiteral("6ba7b8109dad11d180b400c04fd430c8"), false },
        { "hyphen out of place", QStringLiteral("6ba7b81-09dad-11d1-80b4-00c04fd430c8"), false },
        { "not hexadecimal", QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430cg"), false },
        { "surrounding space", QStringLiteral(" 6ba7b810-9dad-11d1-80b4-00c04fd430c8"), false },
        { "empty", QString(), false },
    };
    for (const UuidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QUuid> parsed = TextKit::parseUuid(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        // EXPECT_EQ lets the loop go on after a failure, so parsed is tested again here before it
        // is dereferenced; otherwise a wrongly refused text would read an empty optional.
        if (c.accepted && parsed) {
            EXPECT_EQ(*parsed, expected);
        }
    }
}

TEST(TextKit, UuidTextIsTheUpperCaseHyphenatedFormThatParsesBack)
{
    // The null UUID must survive the round trip: parseUuid returns an optional that holds it,
    // which differs from the empty optional that stands for a refused text.
    const QUuid cases[] = {
        QUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}")),
        QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}")),
        QUuid(),
        QUuid::createUuid(),
    };
    for (const QUuid& id : cases) {
        // One of the ids is random on each run, so the trace is the way to learn which value
        // failed.
        SCOPED_TRACE(id.toString().toStdString());
        const QString text = TextKit::uuidText(id);
        EXPECT_EQ(text, id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(TextKit::parseUuid(text), id);
    }
}

} // namespace
