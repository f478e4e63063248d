// Where the law gives every purchase a conformity warranty, for how long, and the record that stands for it.
#include "analytics/LegalWarrantyPolicy.h"

#include "base/CoreStrings.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "text/TextKit.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <limits>

namespace
{

constexpr int kLegalMonths = 24;

// Built once, on first use; C++ makes that safe against concurrent first calls.
const QSet<QString>& legalRegions()
{
    static const QSet<QString> regions = [] {
        QSet<QString> set;
        for (const char* code : { "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
                 "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB" })
            set.insert(QString::fromLatin1(code));
        return set;
    }();
    return regions;
}

} // namespace

namespace LegalWarrantyPolicy
{

std::optional<int> durationMonths(const std::optional<QString>& regionCode)
{
    if (!regionCode)
        return std::nullopt;
    if (legalRegions().contains(regionCode->toUpper()))
        return kLegalMonths;
    return std::nullopt;
}

std::optional<int> defaultDurationMonths(const QLocale& locale)
{
    // The C locale and the language-only locales carry no territory.
    if (locale.territory() == QLocale::AnyTerritory)
        return std::nullopt;
    return durationMonths(QLocale::territoryToCode(locale.territory()));
}

std::optional<int> defaultDurationMonths(const QString& localeIdentifier)
{
    // language[-_]Script?[-_]REGION…: the region is a two-letter or three-digit subtag after
    // the language (and its script, when there is one); QLocale would supply a likely region.
    // A POSIX name may end with an encoding and a modifier: "fr_FR.UTF-8@euro".
    const QString name = localeIdentifier.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    const QStringList subtags = name.split(separator);
    for (qsizetype i = 1; i < subtags.size() && i <= 2; ++i) {
        const QString& subtag = subtags[i];
        static const QRegularExpression region(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));
        if (region.match(subtag).hasMatch())
            return durationMonths(subtag);
        static const QRegularExpression script(QStringLiteral("^[A-Za-z]{4}$"));
        if (!script.match(subtag).hasMatch())
            break;
    }
    return std::nullopt;
}

bool needsLegalWarranty(const WarrantyItem& item)
{
    const QString legal = rawValue(WarrantyKind::legal);
    for (const DeviceWarranty* warranty : item.warranties())
        if (TextKit::canonicalEquals(warranty->kindRawValue(), legal))
            return false;
    return true;
}

QString placeholderProviderName()
{
    return L(QT_TRANSLATE_NOOP("VestaloomCore", "Vendeur"));
}

std::unique_ptr<DeviceWarranty> makeWarranty(const WarrantyItem& item, qint64 durationMonths, const Calendar& calendar)
{
    const QDateTime purchase = item.purchaseDate();
    std::optional<QDateTime> end;
    if (durationMonths >= std::numeric_limits<int>::min() && durationMonths <= std::numeric_limits<int>::max())
        end = calendar.addingMonths(int(durationMonths), purchase);
    // A name of spaces is a name.
    const QString vendorName = item.vendorName();
    const QString provider = vendorName.isEmpty() ? placeholderProviderName() : vendorName;
    return std::make_unique<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::legal, provider, purchase,
        end.value_or(purchase), std::nullopt, std::nullopt,
        L(QT_TRANSLATE_NOOP("VestaloomCore",
            "Garantie légale de conformité, due par le vendeur. Durée indicative : vérifiez la règle de votre pays.")));
}

} // namespace LegalWarrantyPolicy
