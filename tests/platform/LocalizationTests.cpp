// Tests of Localization: lookup by the French text, plural lookup, and placeholder conversion and filling.
#include "i18n/Localization.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace
{

// Answers one French text of one context, and records what it was asked.
class FakeTranslator : public QTranslator
{
public:
    // No translation file is loaded here, so the base class would report itself empty; Qt may ask
    // this when the translator is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int n) const override
    {
        // Recorded before matching, so a lookup that finds nothing updates it as well.
        lastN = n;
        if (QByteArray(context) == "VestaloomCore" && QString::fromUtf8(sourceText) == QStringLiteral(u"Équipements"))
            return QStringLiteral("Devices");
        // The answer still contains %n. The translator picks the singular or plural form, and the
        // number is put in afterwards.
        if (QByteArray(context) == "VestaloomCore"
            && QString::fromUtf8(sourceText) == QStringLiteral(u"%n équipement(s)"))
            return n == 1 ? QStringLiteral("%n device") : QStringLiteral("%n devices");
        // A null string tells Qt that this translator has no answer, and the lookup then falls
        // back to the French text.
        return {};
    }
    // Mutable because translate is const. The start value differs from -1, which Qt passes when a
    // lookup has no number, so "never asked" can be told from "asked without a number".
    mutable int lastN = -2;
};

TEST(Localization, LookupUsesTheFrenchTextAsKey)
{
    // Without a translation the French text comes back as it stands
    EXPECT_EQ(Localization::lookup("VestaloomCore", QStringLiteral(u"Équipements")), QStringLiteral(u"Équipements"));
    // The number is filled in even without a translation, while the "(s)" of the French text stays
    // as written.
    EXPECT_EQ(Localization::lookup("VestaloomCore", QStringLiteral(u"%n équipement(s)"), 3),
        QStringLiteral(u"3 équipement(s)"));

    FakeTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString translated = Localization::lookup("VestaloomCore", QStringLiteral(u"Équipements"));
    // Same text, other context: the translator must be asked with the context given, so no
    // translation is found.
    const QString otherContext = Localization::lookup("Vestaloom", QStringLiteral(u"Équipements"));
    const QString one = Localization::lookup("VestaloomCore", QStringLiteral(u"%n équipement(s)"), 1);
    // Read before the next lookup, which overwrites it with 12.
    const int askedN = translator.lastN;
    const QString many = Localization::lookup("VestaloomCore", QStringLiteral(u"%n équipement(s)"), 12);
    // The translator is a local object and affects the whole application, so it is removed as soon
    // as the results are stored and before they are compared.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(translated, QStringLiteral("Devices"));
    EXPECT_EQ(otherContext, QStringLiteral(u"Équipements"));
    EXPECT_EQ(askedN, 1);
    EXPECT_EQ(one, QStringLiteral("1 device"));
    EXPECT_EQ(many, QStringLiteral("12 devices"));
}

struct PatternCase {
    const char* name;
    QString pattern;
    QString qt;
};

TEST(Localization, PlatformPlaceholdersBecomeNumberedOnes)
{
    // Placeholders without a position are numbered from left to right whatever their type: %@
    // followed by %lld become %1 and %2. Those with a position keep it, so %2$@ stays second even
    // when it comes first. %% shrinks to one percent sign, and a percent sign that starts no
    // placeholder is left as it is.
    const PatternCase cases[] = {
        { "object", QStringLiteral("%@ du parc encore couvert"), QStringLiteral("%1 du parc encore couvert") },
        { "object and integer", QStringLiteral(u"Vestaloom · %@ · %lld appareil(s)"),
            QStringLiteral(u"Vestaloom · %1 · %2 appareil(s)") },
        { "positional", QStringLiteral("Achat : %1$@    Prix : %2$@"), QStringLiteral("Achat : %1    Prix : %2") },
        { "positional out of order", QStringLiteral("%2$@ avant %1$@"), QStringLiteral("%2 avant %1") },
        { "integer and escaped percent", QStringLiteral("%d %%"), QStringLiteral("%1 %") },
        { "Qt placeholders stay", QStringLiteral("%1 sur %2"), QStringLiteral("%1 sur %2") },
        { "a lone percent sign stays", QStringLiteral("100 % garanti"), QStringLiteral("100 % garanti") },
        { "trailing percent sign", QStringLiteral("Remise 5 %"), QStringLiteral("Remise 5 %") },
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Localization::qtPlaceholders(c.pattern), c.qt);
    }
}

struct FormatCase {
    const char* name;
    QString pattern;
    QStringList args;
    QString expected;
};

TEST(Localization, FormatFillsEitherKindOfPlaceholderInOnePass)
{
    // Inserted text must not be scanned again. With "%2" and "x" filling "%1 / %2", the result is
    // "%2 / x", whereas two chained QString::arg calls would give "x / x". A placeholder with no
    // argument left keeps its original spelling: "%@ %@" with just "a" gives "a %@", not "a %2".
    const FormatCase cases[] = {
        { "sequential", QStringLiteral("%@ et %@"), { QStringLiteral("un"), QStringLiteral("deux") },
            QStringLiteral("un et deux") },
        { "positional", QStringLiteral("%2$@ puis %1$@"), { QStringLiteral("un"), QStringLiteral("deux") },
            QStringLiteral("deux puis un") },
        { "Qt numbered", QStringLiteral("%2 puis %1"), { QStringLiteral("un"), QStringLiteral("deux") },
            QStringLiteral("deux puis un") },
        { "argument holding a placeholder", QStringLiteral("%1 / %2"), { QStringLiteral("%2"), QStringLiteral("x") },
            QStringLiteral("%2 / x") },
        { "missing argument stays", QStringLiteral("%@ %@"), { QStringLiteral("a") }, QStringLiteral("a %@") },
        { "percent escape", QStringLiteral("%d %%"), { QStringLiteral("75") }, QStringLiteral("75 %") },
        { "integer", QStringLiteral("%lld appareil(s)"), { QStringLiteral("3") }, QStringLiteral("3 appareil(s)") },
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Localization::format(c.pattern, c.args), c.expected);
    }
}

} // namespace
