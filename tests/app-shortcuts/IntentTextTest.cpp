// Number agreement of the counted dialogues, the error messages, and the trimming of parameters.
#include "shortcuts/IntentText.h"
#include "shortcuts/FrenchAgreement.h"
#include "shortcuts/ReferenceIntentError.h"

#include <gtest/gtest.h>

namespace
{
// Checks the text helpers on their own, without a store. IntentText::agreed takes a key holding
// marked phrases and a list of arguments, fills the counts in and puts each phrase in the singular
// or plural; a table of these cases drives one test. The others cover the threshold for the
// plural, the trimming of optional texts and the messages of ReferenceIntentError.
struct AgreementCase {
    const char* name;
    const char* key;
    QVariantList arguments;
    QString expected;
};
} // namespace

TEST(IntentText, CountedPhrasesAgreeInNumberUnderFrenchRules)
{
    // Keys are written in the singular, and only words inside ^[...](inflect: true) change; the
    // marks themselves vanish. Arguments are used in order, so 3, 2, 1 gives "3 appareils", "2
    // garanties valides" and "1 garantie à surveiller". Words from "à" on keep their form even at
    // 5. The grouping in 100 000 is a narrow no-break space (U+202F); an ordinary space would not
    // match.
    const QList<AgreementCase> cases {
        { "zero takes the singular", "^[%lld appareil supprimé](inflect: true).", { qint64(0) },
            QStringLiteral("0 appareil supprimé.") },
        { "one takes the singular", "Vestaloom a trouvé ^[%lld appareil](inflect: true).", { qint64(1) },
            QStringLiteral("Vestaloom a trouvé 1 appareil.") },
        { "three take the plural", "Vestaloom a trouvé ^[%lld appareil](inflect: true).", { qint64(3) },
            QStringLiteral("Vestaloom a trouvé 3 appareils.") },
        { "a feminine participle", "^[%lld marque supprimée](inflect: true).", { qint64(2) },
            QStringLiteral("2 marques supprimées.") },
        { "manufacturers", "^[%lld fabricant supprimé](inflect: true).", { qint64(4) },
            QStringLiteral("4 fabricants supprimés.") },
        { "vendors", "Vestaloom a trouvé ^[%lld vendeur](inflect: true).", { qint64(2) },
            QStringLiteral("Vestaloom a trouvé 2 vendeurs.") },
        { "each phrase agrees with its own count",
            "Vous suivez ^[%lld appareil](inflect: true). ^[%lld garantie valide](inflect: true) et ^[%lld "
            "garantie à surveiller](inflect: true).",
            { qint64(3), qint64(2), qint64(1) },
            QStringLiteral("Vous suivez 3 appareils. 2 garanties valides et 1 garantie à surveiller.") },
        { "a preposition stays", "^[%lld garantie à surveiller](inflect: true)", { qint64(5) },
            QStringLiteral("5 garanties à surveiller") },
        { "a text after the count", "^[%lld appareil trouvé](inflect: true) pour %@.",
            { qint64(2), QStringLiteral("Dyson") }, QStringLiteral("2 appareils trouvés pour Dyson.") },
        { "large counts in the locale's digits", "^[%lld appareil](inflect: true)", { qint64(100000) },
            QStringLiteral("100\u202F000 appareils") },
    };
    for (const AgreementCase& c : cases)
        EXPECT_EQ(IntentText::agreed(c.key, c.arguments), c.expected) << c.name;
}

TEST(IntentText, PluralStartsAtTwo)
{
    // Zero is singular in French, unlike in English, so a test for "not 1" would be wrong.
    EXPECT_FALSE(FrenchAgreement::isPlural(0));
    EXPECT_FALSE(FrenchAgreement::isPlural(1));
    EXPECT_TRUE(FrenchAgreement::isPlural(2));
}

TEST(IntentText, TrimmingRemovesBlanksAndLineBreaksAndEmptiesToNothing)
{
    EXPECT_EQ(IntentText::trimmedOrNil(QStringLiteral(" \t Dyson \n")), QStringLiteral("Dyson"));
    // A no-break space and an em space count as blanks too, so trimming ASCII blanks alone would
    // fail here.
    EXPECT_EQ(IntentText::trimmedOrNil(QStringLiteral("\u00A0Miele\u2003")), QStringLiteral("Miele"));
    // Nothing left means no value, not an empty string, so callers need only one test for "not
    // given".
    EXPECT_EQ(IntentText::trimmedOrNil(QStringLiteral(" \n\r\t")), std::nullopt);
    EXPECT_EQ(IntentText::trimmedOrNil(std::optional<QString>()), std::nullopt);
    // Only the ends are trimmed; the double space inside stays.
    EXPECT_EQ(IntentText::trimmedOrNil(QStringLiteral("Bosch  Pro")), QStringLiteral("Bosch  Pro"));
}

TEST(ReferenceIntentError, EachCaseShowsItsMessageWithThePayloadAsItStands)
{
    EXPECT_EQ(ReferenceIntentError::required(QStringLiteral("nom de l’appareil")).errorDescription(),
        QStringLiteral("Le champ nom de l’appareil est obligatoire."));
    // "Ce" whatever the kind.
    EXPECT_EQ(ReferenceIntentError::notFound(QStringLiteral("marque")).errorDescription(),
        QStringLiteral("Ce marque n’existe plus."));
    // The payload is inserted unchanged, with no elision before a vowel.
    EXPECT_EQ(ReferenceIntentError::notFound(QStringLiteral("appareil")).errorDescription(),
        QStringLiteral("Ce appareil n’existe plus."));
    EXPECT_EQ(ReferenceIntentError::invalidWarrantyDuration().errorDescription(),
        QStringLiteral("La durée de garantie doit être comprise entre 1 et 1 200 mois."));
    // what() carries the same message as UTF-8 bytes. The pointer is read while the temporary
    // error still exists, within this one statement.
    EXPECT_STREQ(ReferenceIntentError::notFound(QStringLiteral("vendeur")).what(), "Ce vendeur n’existe plus.");
}
