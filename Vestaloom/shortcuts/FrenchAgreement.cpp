// The rule table of French number agreement.
#include "shortcuts/FrenchAgreement.h"

#include <QHash>
#include <QStringList>

namespace
{
// Singular → plural of every word that a counted phrase of the intents holds.
const QHash<QString, QString>& pluralOf()
{
    // Built on the first call and kept afterwards. Lookups match whole words exactly, including
    // case and accents, so a new counted phrase needs its words added here.
    static const QHash<QString, QString> table {
        { QStringLiteral("appareil"), QStringLiteral("appareils") },
        { QStringLiteral("marque"), QStringLiteral("marques") },
        { QStringLiteral("fabricant"), QStringLiteral("fabricants") },
        { QStringLiteral("vendeur"), QStringLiteral("vendeurs") },
        { QStringLiteral("garantie"), QStringLiteral("garanties") },
        { QStringLiteral("valide"), QStringLiteral("valides") },
        { QStringLiteral("supprimé"), QStringLiteral("supprimés") },
        { QStringLiteral("supprimée"), QStringLiteral("supprimées") },
        { QStringLiteral("trouvé"), QStringLiteral("trouvés") },
    };
    return table;
}
} // namespace

bool FrenchAgreement::isPlural(qint64 count)
{
    // -1, 0 and 1 are singular. Two comparisons avoid taking an absolute value, which would
    // overflow for the smallest qint64.
    return count >= 2 || count <= -2;
}

QString FrenchAgreement::inflect(const QString& phrase, qint64 count)
{
    if (!isPlural(count))
        return phrase;
    QStringList words = phrase.split(QLatin1Char(' '));
    // An unknown word is its own default, so "3 appareil supprimé" becomes "3 appareils
    // supprimés". Only spaces separate words: "appareil," with its comma would not be found.
    for (QString& word : words)
        word = pluralOf().value(word, word);
    return words.join(QLatin1Char(' '));
}
