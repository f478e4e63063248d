// VestaloomDisplayFormatting: the currency in which amounts are shown, per locale and for the whole park.
#include "store/VestaloomDisplayFormatting.h"

#include "defaults/UserDefaults.h"
#include "format/Formatting.h"

#include <QHash>

QString VestaloomDisplayFormatting::currencyCode(const QLocale& locale)
{
    const QString code = Formatting::localeCurrencyCode(locale);
    return code.isEmpty() ? QString(fallbackCurrencyCode) : code;
}

QString VestaloomDisplayFormatting::dominantCurrency(const QStringList& codes, const QLocale& locale)
{
    QHash<QString, qsizetype> counts;
    for (const QString& code : codes)
        if (!code.isEmpty())
            ++counts[code];
    if (counts.isEmpty())
        return currencyCode(locale);

    QString best;
    qsizetype bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Hash order is arbitrary: the tie-break on the code itself keeps the answer stable.
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

void VestaloomDisplayFormatting::rememberParkCurrency(
    const QStringList& codes, UserDefaults& defaults, const QLocale& locale)
{
    defaults.set(parkCurrencyKey, dominantCurrency(codes, locale));
}

QString VestaloomDisplayFormatting::rememberedParkCurrency(const UserDefaults& defaults, const QLocale& locale)
{
    if (const std::optional<QString> stored = defaults.stringValue(parkCurrencyKey))
        return *stored;
    return currencyCode(locale);
}
