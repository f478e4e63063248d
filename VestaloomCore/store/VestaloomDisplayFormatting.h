// VestaloomDisplayFormatting: the currency in which amounts are shown, per locale and for the whole park.
#pragma once

#include <QLatin1String>
#include <QLocale>
#include <QString>
#include <QStringList>

class UserDefaults;

// Decides the currency code shown beside amounts; amounts are never converted. New records take
// the locale's currency; totals over several items take the park currency, the code most items
// use, which the widget snapshot publisher remembers in the user defaults so that every screen
// shows the same one without counting again. Codes are plain texts compared exactly ("eur" and
// "EUR" are two codes). Formatting an amount in a code is Formatting::currency's job.
class VestaloomDisplayFormatting
{
public:
    VestaloomDisplayFormatting() = delete;

    // The user-defaults key of the remembered park currency.
    static inline constexpr QLatin1String parkCurrencyKey { "parkCurrencyCode" };
    // The code used when a locale has no currency.
    static inline constexpr QLatin1String fallbackCurrencyCode { "EUR" };

    // The ISO 4217 code of the locale's currency, else "EUR".
    static QString currencyCode(const QLocale& locale);

    // The code that occurs most often, empty texts skipped; a tie goes to the smallest code in
    // plain character order (CHF before EUR before USD), so the list's order never matters.
    // Without any code: the locale's currency.
    static QString dominantCurrency(const QStringList& codes, const QLocale& locale);

    // Writes the dominant currency of the codes under parkCurrencyKey, replacing what was there.
    static void rememberParkCurrency(const QStringList& codes, UserDefaults& defaults, const QLocale& locale);

    // The remembered code as stored, else the locale's currency (nothing is written then).
    static QString rememberedParkCurrency(const UserDefaults& defaults, const QLocale& locale);
};
