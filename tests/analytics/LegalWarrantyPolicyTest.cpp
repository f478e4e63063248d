// Legal warranty policy: regions in any case, locales, whether an item needs one, the record made.
#include "analytics/LegalWarrantyPolicy.h"
#include "AnalyticsFixture.h"

#include <gtest/gtest.h>

namespace
{

// Calls LegalWarrantyPolicy's functions directly and compares their answers with literal values.
// The region test needs no records, so it runs without the fixture. The others build an item with
// the fixture's helpers, then either ask whether it still needs a legal warranty or inspect the
// record that makeWarranty returns. That record comes back unattached, so the answer for the item
// changes only after the caller inserts it in the context and sets its item.
class LegalWarrantyPolicyTest : public AnalyticsFixture
{
};

TEST(LegalWarrantyRegions, CodesInAnyCaseAndLocalesByTheirRegion)
{
    struct Case {
        std::optional<QString> code;
        std::optional<int> months;
    };
    // Only a two-letter code can match, whatever its case. An absent code, a null string, a
    // numeric area such as 419 and the three-letter FRA all give no duration, which is a different
    // answer from 0 months.
    const Case codes[] = {
        { QStringLiteral("FR"), 24 },
        { QStringLiteral("fr"), 24 },
        { QStringLiteral("Fr"), 24 },
        { QStringLiteral("gb"), 24 },
        { QStringLiteral("no"), 24 },
        { QStringLiteral("CH"), std::nullopt },
        { QStringLiteral("US"), std::nullopt },
        { QString(), std::nullopt },
        { QStringLiteral("419"), std::nullopt },
        { QStringLiteral("FRA"), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : codes) {
        SCOPED_TRACE(c.code.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(LegalWarrantyPolicy::durationMonths(c.code), c.months);
    }

    struct LocaleCase {
        const char* name;
        std::optional<int> months;
    };
    // The territory decides and the language doesn't: fr_FR gives 24 months, fr_CH gives none.
    // Each name goes through both overloads, so the QLocale and the text forms must agree.
    const LocaleCase locales[] = {
        { "fr_FR", 24 },
        { "de_AT", 24 },
        { "nb_NO", 24 },
        { "en_GB", 24 },
        { "en_IE", 24 },
        { "ga_IE", 24 },
        { "fr_CH", std::nullopt },
        { "en_US", std::nullopt },
    };
    for (const LocaleCase& c : locales) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegalWarrantyPolicy::defaultDurationMonths(QLocale(QString::fromLatin1(c.name))), c.months);
        EXPECT_EQ(LegalWarrantyPolicy::defaultDurationMonths(QString::fromLatin1(c.name)), c.months);
    }
    // The C locale names no country, so it yields no duration rather than some default.
    EXPECT_EQ(LegalWarrantyPolicy::defaultDurationMonths(QLocale::c()), std::nullopt);

    // These go through the text overload only, because QLocale fills in a likely territory for a
    // bare language: QLocale("fr") becomes French for France, while the text "fr" must give
    // nothing. The region is also found behind a script (sr-Latn-SI) and in front of an encoding
    // or a modifier (fr_FR.UTF-8, it_IT@euro).
    const LocaleCase identifiers[] = {
        { "fr", std::nullopt },
        { "de-AT", 24 },
        { "sr_Latn_RS", std::nullopt },
        { "sr-Latn-SI", 24 },
        { "es_419", std::nullopt },
        { "fr_FR.UTF-8", 24 },
        { "it_IT@euro", 24 },
        { "", std::nullopt },
    };
    for (const LocaleCase& c : identifiers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegalWarrantyPolicy::defaultDurationMonths(QString::fromLatin1(c.name)), c.months);
    }
}

TEST_F(LegalWarrantyPolicyTest, AnItemNeedsOneUntilAWarrantyIsExactlyLegal)
{
    WarrantyItem* item = makeItem("Four", paris(2024, 8, 31));
    EXPECT_TRUE(LegalWarrantyPolicy::needsLegalWarranty(*item));
    // Three other warranties over the same two years don't lift the need: what counts is the kind,
    // not the dates covered.
    for (WarrantyKind kind : { WarrantyKind::manufacturer, WarrantyKind::seller, WarrantyKind::supplemental })
        addWarranty(item, kind, paris(2024, 8, 31), paris(2026, 8, 31));
    addWarranty(item, WarrantyKind::manufacturer, paris(2024, 8, 31), paris(2026, 8, 31))
        ->setKindRawValue(QStringLiteral("légale")); // reads as manufacturer
    EXPECT_TRUE(LegalWarrantyPolicy::needsLegalWarranty(*item));

    // Made but not yet added: still needed.
    std::unique_ptr<DeviceWarranty> legal = LegalWarrantyPolicy::makeWarranty(*item, 24, calendar);
    EXPECT_EQ(legal->item(), nullptr);
    EXPECT_TRUE(LegalWarrantyPolicy::needsLegalWarranty(*item));
    // Ownership passes to the context first, and the item is linked on the inserted record. This
    // link is what turns the answer to false.
    context()->insert(std::move(legal))->setItem(item);
    EXPECT_FALSE(LegalWarrantyPolicy::needsLegalWarranty(*item));
}

TEST_F(LegalWarrantyPolicyTest, ADecomposedLegalKindCountsAsLegal)
{
    WarrantyItem* item = makeItem("Four", paris(2024, 8, 31));
    // Here é is written as e plus a combining accent, canonically equal to the single character,
    // so the kind still counts as legal. The lower-case "légale" of the test above doesn't.
    addWarranty(item, WarrantyKind::manufacturer, paris(2024, 8, 31), paris(2026, 8, 31))
        ->setKindRawValue(QString::fromUtf8("Le\u0301gale"));
    EXPECT_FALSE(LegalWarrantyPolicy::needsLegalWarranty(*item));
}

TEST_F(LegalWarrantyPolicyTest, TheMadeWarrantyRunsFromThePurchaseForTheGivenMonths)
{
    struct Case {
        QDateTime purchase;
        qint64 months;
        QDateTime end;
    };
    // Months are calendar months and the time of day is kept. 29 February 2024 plus 12 months
    // falls back to 28 February 2025, as that year has no 29th. Zero months ends at the start, and
    // -6 gives an end before the start: neither is refused or raised.
    const Case cases[] = {
        { paris(2024, 8, 31, 15, 45), 24, paris(2026, 8, 31, 15, 45) },
        { paris(2024, 2, 29, 10, 0), 12, paris(2025, 2, 28, 10, 0) },
        { paris(2024, 5, 10, 10, 0), 0, paris(2024, 5, 10, 10, 0) },
        { paris(2024, 5, 10, 10, 0), -6, paris(2023, 11, 10, 10, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        WarrantyItem* item = makeItem("Four", c.purchase);
        const std::unique_ptr<DeviceWarranty> made = LegalWarrantyPolicy::makeWarranty(*item, c.months, calendar);
        EXPECT_EQ(made->kindRawValue(), QStringLiteral("Légale"));
        EXPECT_EQ(made->startDate(), c.purchase);
        EXPECT_EQ(made->endDate(), c.end);
        EXPECT_EQ(made->contractNumber(), std::nullopt);
        EXPECT_EQ(made->alertLeadDays(), std::nullopt);
        EXPECT_EQ(made->documentData(), std::nullopt);
        EXPECT_EQ(made->notes(),
            QStringLiteral("Garantie légale de conformité, due par le vendeur. Durée indicative : vérifiez la règle de "
                           "votre pays."));
        // Making a warranty only reads the item. The record belongs to the unique_ptr and goes
        // away with this iteration.
        EXPECT_TRUE(item->warranties().isEmpty());
    }
}

TEST_F(LegalWarrantyPolicyTest, TheProviderIsTheVendorElseTheWordVendeur)
{
    WarrantyItem* item = makeItem("Four", paris(2024, 1, 1));
    EXPECT_EQ(LegalWarrantyPolicy::makeWarranty(*item, 24, calendar)->providerName(), QStringLiteral("Vendeur"));
    item->setVendor(QStringLiteral("  ")); // spaces are a name
    EXPECT_EQ(LegalWarrantyPolicy::makeWarranty(*item, 24, calendar)->providerName(), QStringLiteral("  "));
    // The vendor row now wins over the free text set above, and its name is copied with its
    // trailing space.
    item->setVendorEntity(makeVendor(QStringLiteral("Darty République ")));
    EXPECT_EQ(
        LegalWarrantyPolicy::makeWarranty(*item, 24, calendar)->providerName(), QStringLiteral("Darty République "));
    // Two calls with the same arguments give two records with different ids.
    EXPECT_NE(LegalWarrantyPolicy::makeWarranty(*item, 24, calendar)->id(),
        LegalWarrantyPolicy::makeWarranty(*item, 24, calendar)->id());
}

} // namespace
