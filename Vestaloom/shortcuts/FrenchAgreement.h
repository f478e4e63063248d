// Number agreement of the few French phrases the intents' dialogues count.
#pragma once

#include <QString>

// The platform's automatic grammatical agreement does not exist here; this rule table stands in
// for it. French takes the singular for 0 and 1 ("0 appareil supprimé") and the plural from 2 on
// ("2 marques supprimées").
namespace FrenchAgreement
{

// Whether a count takes the plural.
bool isPlural(qint64 count);

// The phrase with each of its words that the table knows put in the plural when the count asks
// for it; numbers and words the table does not know ("à", "surveiller") stay as they are.
QString inflect(const QString& phrase, qint64 count);

} // namespace FrenchAgreement
