// ReferenceIntentError: what the intents over devices and reference records report, with its French message.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Thrown by the intent store's lookups and by the intents' checks; every other failure (a
// fetch, a save, an unavailable database) reaches the caller as the error the core threw.
class ReferenceIntentError : public std::exception
{
public:
    enum class Case { required, notFound, invalidWarrantyDuration, dateOutOfRange };

    // field: the missing field as it reads inside the message ("nom de la marque").
    static ReferenceIntentError required(const QString& field);
    // kind: "marque", "fabricant", "vendeur" or "appareil".
    static ReferenceIntentError notFound(const QString& kind);
    static ReferenceIntentError invalidWarrantyDuration();
    // reason: the core's French sentence on a date outside the years a record may hold.
    static ReferenceIntentError dateOutOfRange(const QString& reason);

    Case errorCase() const noexcept { return m_case; }
    const QString& payload() const noexcept { return m_payload; }

    // The message in the user's language, looked up at each call.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const ReferenceIntentError& a, const ReferenceIntentError& b)
    {
        return a.m_case == b.m_case && a.m_payload == b.m_payload;
    }

private:
    ReferenceIntentError(Case errorCase, QString payload);

    Case m_case;
    QString m_payload;
    QByteArray m_what;
};
