// ReferenceIntentError's messages.
#include "shortcuts/ReferenceIntentError.h"

#include "shortcuts/IntentText.h"

ReferenceIntentError::ReferenceIntentError(Case errorCase, QString payload)
    : m_case(errorCase)
    , m_payload(std::move(payload))
{
    // what() can only hand out a pointer, so the text is rendered here and kept as UTF-8 bytes.
    // This must follow the two initialisers, since errorDescription() reads both members. The kept
    // bytes do not follow a later change of language, which errorDescription() would.
    m_what = errorDescription().toUtf8();
}

ReferenceIntentError ReferenceIntentError::required(const QString& field)
{
    return ReferenceIntentError(Case::required, field);
}

ReferenceIntentError ReferenceIntentError::notFound(const QString& kind)
{
    return ReferenceIntentError(Case::notFound, kind);
}

ReferenceIntentError ReferenceIntentError::invalidWarrantyDuration()
{
    return ReferenceIntentError(Case::invalidWarrantyDuration, QString());
}

ReferenceIntentError ReferenceIntentError::dateOutOfRange(const QString& reason)
{
    return ReferenceIntentError(Case::dateOutOfRange, reason);
}

QString ReferenceIntentError::errorDescription() const
{
    switch (m_case) {
    case Case::required:
        return IntentText::format("Le champ %@ est obligatoire.", { m_payload });
    case Case::notFound:
        // "Ce" whatever the kind's gender: the message is the key as it stands.
        return IntentText::format("Ce %@ n’existe plus.", { m_payload });
    case Case::invalidWarrantyDuration:
        return IntentText::text("La durée de garantie doit être comprise entre 1 et 1 200 mois.");
    // The payload is already a whole sentence, so it is returned with no key or placeholder.
    case Case::dateOutOfRange:
        return m_payload;
    }
    // The switch has no default, so a compiler can warn about an unhandled case.
    return QString();
}
