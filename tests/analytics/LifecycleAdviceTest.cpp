// Replacement forecast, replacement budget by year, and the repair-or-replace verdict.
#include "analytics/LifecycleAdvice.h"
#include "AnalyticsFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Checks the advice drawn from an item's expected life and price. Two fixtures share the work:
// this one gathers items in a list, which the forecast and budget tests pass whole to
// LifecycleAdvice, while RepairVerdictTest builds one item at a time and moves the clock along its
// life. Forecasts and budgets are compared as complete records, in order, so a change in sorting,
// cost or month count shows up. Verdicts are checked for their recommendation and for the exact
// French sentences that justify it.
class LifecycleAdviceTest : public AnalyticsFixture
{
protected:
    QList<WarrantyItem*> items;

    // Returns the item it was given, so a test can register it and go on setting its fields.
    // GoogleTest builds a new fixture object for each test, so the list starts out empty.
    WarrantyItem* add(WarrantyItem* item)
    {
        items.append(item);
        return item;
    }
};

TEST_F(LifecycleAdviceTest, ForecastsListDueAndOverdueReplacementsByDate)
{
    // `now` is 15 June 2025 at noon.
    WarrantyItem* inTenMonths = add(itemWithLifespan("Dix mois", paris(2024, 4, 15, 12, 0), 24));
    // With both prices present the replacement value wins: the forecast below costs 800, not 600.
    inTenMonths->setReplacementValue(800.0);
    inTenMonths->setPurchasePrice(600.0);
    // Due on 10 June 2025, five days before `now`. That is less than a whole month, so its month
    // count is 0 and it doesn't count as overdue.
    WarrantyItem* fewDaysLate = add(itemWithLifespan("Quelques jours", paris(2023, 6, 10, 12, 0), 24));
    fewDaysLate->setPurchasePrice(300.0);
    // Due on 15 May 2025, exactly one month ago, hence -1. It has no price, which makes its cost 0
    // but doesn't remove it from the list.
    WarrantyItem* monthLate = add(itemWithLifespan("Un mois", paris(2023, 5, 15, 12, 0), 24));
    // Due on 1 January 2028, past the 12-month horizon that ends on 15 June 2026.
    add(itemWithLifespan("Trop loin", paris(2025, 1, 1), 36));
    // With no lifespan, a zero or negative one, or no category, there is no replacement date to
    // forecast. These items are left out instead of being listed as due at purchase.
    add(itemWithLifespan("Sans durée", paris(2015, 1, 1), std::nullopt));
    add(itemWithLifespan("Durée nulle", paris(2015, 1, 1), 0));
    add(itemWithLifespan("Durée négative", paris(2015, 1, 1), -12));
    add(makeItem("Sans catégorie", paris(2015, 1, 1)));
    // Its 24 months ended in 2017, so only its sold status keeps it out of the list.
    WarrantyItem* sold = add(itemWithLifespan("Vendu", paris(2015, 1, 1), 24));
    sold->setLifecycle(LifecycleStatus::sold);

    const QList<ReplacementForecast> forecasts = LifecycleAdvice::upcomingReplacements(items, 12, now, calendar);
    // Stops the test here if the size is wrong, since the lines below index the list.
    ASSERT_EQ(forecasts.size(), 3);
    EXPECT_EQ(forecasts[0], (ReplacementForecast { monthLate->id(), "Un mois", paris(2025, 5, 15, 12, 0), 0.0, -1 }));
    // Overdue means a month count below zero, not a date before `now`: compare with the next
    // forecast, which is five days late and isn't overdue.
    EXPECT_TRUE(forecasts[0].isOverdue());
    EXPECT_EQ(forecasts[1],
        (ReplacementForecast { fewDaysLate->id(), "Quelques jours", paris(2025, 6, 10, 12, 0), 300.0, 0 }));
    EXPECT_FALSE(forecasts[1].isOverdue());
    EXPECT_EQ(
        forecasts[2], (ReplacementForecast { inTenMonths->id(), "Dix mois", paris(2026, 4, 15, 12, 0), 800.0, 10 }));
    EXPECT_EQ(forecasts[2].id(), inTenMonths->id());
}

TEST_F(LifecycleAdviceTest, TheHorizonIsInclusiveAndMayLieInThePast)
{
    // Due at `now` to the instant, so horizon 0 includes it only because the limit itself is
    // included.
    add(itemWithLifespan("Aujourd’hui", now.addMonths(-24), 24));
    add(itemWithLifespan("Demain", now.addMonths(-24).addDays(1), 24));
    // Due on 15 March 2025 at noon, which is exactly the limit for horizon -3.
    add(itemWithLifespan("Il y a trois mois", now.addMonths(-27), 24));

    struct Case {
        int horizon;
        QStringList titles;
    };
    // The horizon sets only the latest date, so late replacements stay in whatever their age.
    // Horizon -4 puts the limit on 15 February 2025, before all three dates, and the list is
    // empty. Horizon 1 reaches 15 July and takes in the item due on 16 June.
    const Case cases[] = {
        { 0, { "Il y a trois mois", "Aujourd’hui" } },
        { -3, { "Il y a trois mois" } },
        { -4, {} },
        { 1, { "Il y a trois mois", "Aujourd’hui", "Demain" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizon);
        QStringList titles;
        for (const ReplacementForecast& f : LifecycleAdvice::upcomingReplacements(items, c.horizon, now, calendar))
            titles.append(f.title);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(LifecycleAdviceTest, BudgetCountsOverdueReplacementsInTheCurrentYear)
{
    WarrantyItem* overdue = add(itemWithLifespan("En retard", paris(2015, 3, 1), 60)); // 2020
    overdue->setPurchasePrice(200.0);
    WarrantyItem* thisYear = add(itemWithLifespan("Cette année", paris(2023, 9, 1), 24)); // 2025
    thisYear->setReplacementValue(50.0);
    WarrantyItem* free = add(itemWithLifespan("Sans prix", paris(2025, 2, 1), 24)); // 2027, cost 0
    add(itemWithLifespan("Année limite", paris(2025, 2, 1), 60)); // 2030 = 2025 + 5: outside
    WarrantyItem* gone = add(itemWithLifespan("Donné", paris(2015, 3, 1), 60));
    gone->setLifecycle(LifecycleStatus::given);

    // Five years counted from 2025 run to 2029, which is why a replacement due in 2030 falls
    // outside.
    const QList<ReplacementYear> years = LifecycleAdvice::replacementBudget(items, 5, now, calendar);
    ASSERT_EQ(years.size(), 2);
    // The item due in 2020 is moved into 2025 and adds to that year's own: 200 + 50 = 250. The ids
    // follow the due dates, so the late one comes first.
    EXPECT_EQ(years[0], (ReplacementYear { 2025, 250.0, { overdue->id(), thisYear->id() } }));
    // A replacement without a price still creates its year, with a total of 0. Years with no
    // replacement at all, such as 2026, get no entry.
    EXPECT_EQ(years[1], (ReplacementYear { 2027, 0.0, { free->id() } }));
    EXPECT_EQ(years[1].slice().id, QStringLiteral("replacement-2027"));
    EXPECT_EQ(years[1].slice().title, QStringLiteral("2027"));

    // A count of zero or less gives an empty budget, even for the overdue item.
    for (int count : { 0, -2 }) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(LifecycleAdvice::replacementBudget(items, count, now, calendar).isEmpty());
    }
}

// The insured value is 100 and the expected life 12 months from 1 January 2020 (a leap year, so
// 366 days); the clock stands at the given share of that life, after the item's own coverage
// (none) has ended. The calendar is UTC so that the shares are exact.
class RepairVerdictTest : public AnalyticsFixture
{
protected:
    const Calendar utc { QTimeZone::utc() };
    const QDateTime purchase { QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc() };

    // With an insured value of 100, a quote reads directly as a percentage: 25 is a quarter of the
    // price. An empty lifespan or repairability leaves that criterion out of the verdict.
    WarrantyItem* item(std::optional<qint64> lifespan, std::optional<Repairability> repairability)
    {
        WarrantyItem* made = itemWithLifespan("Appareil", purchase, lifespan);
        made->setReplacementValue(100.0);
        made->setRepairability(repairability);
        return made;
    }

    // For example, 0.5 gives 183 days after the purchase, that is 2 July 2020 at midnight. A share
    // above 1 puts the clock past the expected life.
    QDateTime atShare(double share) const { return purchase.addMSecs(qint64(share * 366.0 * 86'400'000.0)); }
};

TEST_F(RepairVerdictTest, ScoreThresholdsAreInclusive)
{
    using R = RepairVerdict::Recommendation;
    const QString cost50 = QStringLiteral("Le devis représente 50 % du prix d’un remplacement.");
    const QString cost25 = QStringLiteral("Le devis ne représente que 25 % du prix d’un remplacement.");
    const QString cost40 = QStringLiteral("Le devis représente 40 % du prix d’un remplacement.");
    const QString halfLife = QStringLiteral("Il lui reste environ 50 % de sa durée de vie attendue.");
    const QString past = QStringLiteral("L’appareil a dépassé sa durée de vie attendue.");
    const QString easy = QStringLiteral("Vous l’avez déclaré facile à réparer.");
    const QString complex = QStringLiteral("Vous l’avez déclaré compliqué à réparer.");
    const QString broken = QStringLiteral("Vous l’avez déclaré non réparable.");

    struct Case {
        const char* why;
        double quote;
        std::optional<qint64> lifespan;
        double lifeUsed;
        std::optional<Repairability> repairability;
        R recommendation;
        QStringList reasons;
    };
    // The points add up, and the rows show +2 leading to replace, -2 to repair and +1 to
    // undecided. A row can be traced by hand: quote 25 takes 2, half the life left takes 1 and a
    // complicated repair adds 1, so the total is -2 and the advice is to repair. The last row
    // would also score low, but a device declared not repairable is replaced whatever its points.
    // With 0.8 of the life used, the sentence says 19 % and not 20 %, because the share left lies
    // a hair under 0.2 and is cut, not rounded.
    const Case cases[] = {
        { "half the price is expensive (+2)", 50, std::nullopt, 0.3, std::nullopt, R::replace, { cost50 } },
        { "a quarter is cheap (-2)", 25, std::nullopt, 0.3, std::nullopt, R::repair, { cost25 } },
        { "in between leaves the score", 40, std::nullopt, 0.3, std::nullopt, R::undecided, { cost40 } },
        { "0.2 of life left adds 2", 40, 12, 0.8, std::nullopt, R::replace,
            { cost40, QStringLiteral("Il ne reste qu’environ 19 % de sa durée de vie attendue.") } },
        { "exactly 0.5 of life left takes 1", 25, 12, 0.5, Repairability::complex, R::repair,
            { cost25, halfLife, complex } },
        { "between 0.2 and 0.5 adds nothing", 40, 12, 0.7, std::nullopt, R::undecided, { cost40 } },
        { "past its life", 40, 12, 1.5, std::nullopt, R::replace, { cost40, past } },
        { "cheap, easy, half its life: repair", 25, 12, 0.5, Repairability::easy, R::repair,
            { cost25, halfLife, easy } },
        { "mid-range, complex, no lifespan: score 1", 40, std::nullopt, 0.3, Repairability::complex, R::undecided,
            { cost40, complex } },
        { "not repairable is always replaced", 10, 12, 0.1, Repairability::notRepairable, R::replace,
            { QStringLiteral("Le devis ne représente que 10 % du prix d’un remplacement."),
                QStringLiteral("Il lui reste environ 90 % de sa durée de vie attendue."), broken } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WarrantyItem* subject = item(c.lifespan, c.repairability);
        // Expired long ago, so no coverage sentence.
        const std::optional<RepairVerdict> verdict
            = LifecycleAdvice::verdict(c.quote, *subject, atShare(c.lifeUsed), utc);
        // Must come before the lines that read through the optional.
        ASSERT_TRUE(verdict.has_value());
        EXPECT_EQ(verdict->recommendation, c.recommendation);
        // The list is compared in order: cost, then life left, then repairability. A share of life
        // that adds no points, such as 0.3 left, adds no sentence either.
        EXPECT_EQ(verdict->reasons, c.reasons);
        EXPECT_EQ(verdict->costRatio, c.quote / 100.0);
        EXPECT_EQ(verdict->localizedTitle(), localizedTitle(c.recommendation));
    }
}

TEST_F(RepairVerdictTest, LifeRemainingIsFlooredAtZeroAndAbsentWithoutLifespan)
{
    EXPECT_EQ(LifecycleAdvice::verdict(40, *item(12, std::nullopt), atShare(0.5), utc)->lifeRemaining, 0.5);
    // At twice the expected life the plain subtraction would give -1; the result stops at 0.
    EXPECT_EQ(LifecycleAdvice::verdict(40, *item(12, std::nullopt), atShare(2.0), utc)->lifeRemaining, 0.0);
    // No lifespan gives an absent value, which a caller can tell from a life that is used up.
    EXPECT_EQ(LifecycleAdvice::verdict(40, *item(std::nullopt, std::nullopt), atShare(0.5), utc)->lifeRemaining,
        std::nullopt);
}

TEST_F(RepairVerdictTest, NoVerdictWithoutAQuoteOrAnInsuredValue)
{
    WarrantyItem* subject = item(12, std::nullopt);
    EXPECT_EQ(LifecycleAdvice::verdict(0, *subject, now, utc), std::nullopt);
    EXPECT_EQ(LifecycleAdvice::verdict(-10, *subject, now, utc), std::nullopt);
    // A NaN is neither above nor below zero, so a test for quote <= 0 alone would let it through.
    EXPECT_EQ(LifecycleAdvice::verdict(std::numeric_limits<double>::quiet_NaN(), *subject, now, utc), std::nullopt);
    subject->setReplacementValue(0.0); // a present 0 wins over the purchase price
    subject->setPurchasePrice(500.0);
    // An insured value of 0 would be the divisor of the cost ratio, so there is no verdict, even
    // with a purchase price of 500 at hand.
    EXPECT_EQ(LifecycleAdvice::verdict(50, *subject, now, utc), std::nullopt);
}

TEST_F(RepairVerdictTest, AnAstronomicalQuoteIsClampedNotOverflowed)
{
    WarrantyItem* subject = item(std::nullopt, std::nullopt);
    // 1e300 / 1e-300 is beyond the range of a double and becomes infinite. The percentage shown
    // stops at 2147483647, the largest 32-bit int, since converting a larger double to int is
    // undefined in C++. The points still count the quote as expensive.
    subject->setReplacementValue(1e-300);
    const std::optional<RepairVerdict> verdict = LifecycleAdvice::verdict(1e300, *subject, atShare(0.3), utc);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(verdict->reasons,
        QStringList { QStringLiteral("Le devis représente 2147483647 % du prix d’un remplacement.") });
    EXPECT_EQ(verdict->recommendation, RepairVerdict::Recommendation::replace);
}

TEST_F(RepairVerdictTest, AnItemStillCoveredIsToldToClaimFirst)
{
    WarrantyItem* subject = item(12, Repairability::easy);
    // Runs until 1 January 2030, so the item is covered at the middle of 2020, where the clock
    // stands.
    addWarranty(subject, WarrantyKind::manufacturer, purchase, purchase.addYears(10));
    const std::optional<RepairVerdict> verdict = LifecycleAdvice::verdict(25, *subject, atShare(0.5), utc);
    ASSERT_TRUE(verdict.has_value());
    // The claim sentence is added in front of the usual three (cost, life left, repairability),
    // and the recommendation remains the one the points give.
    ASSERT_EQ(verdict->reasons.size(), 4);
    EXPECT_EQ(verdict->reasons.first(),
        QStringLiteral("L’appareil est encore sous garantie : faites d’abord jouer la couverture."));
    EXPECT_EQ(verdict->recommendation, RepairVerdict::Recommendation::repair);
}

// Raw values are matched with their exact case: "Replace" isn't read as replace.
TEST(RepairRecommendation, RawValuesAndTitles)
{
    using R = RepairVerdict::Recommendation;
    EXPECT_EQ(rawValue(R::repair), QStringLiteral("repair"));
    EXPECT_EQ(fromRawValue<R>(QStringLiteral("replace")), R::replace);
    EXPECT_EQ(fromRawValue<R>(QStringLiteral("Replace")), std::nullopt);
    EXPECT_EQ(localizedTitle(R::undecided), QStringLiteral("À vous de juger"));
    EXPECT_EQ(localizedTitle(R::replace), QStringLiteral("Remplacer semble plus sage"));
}

} // namespace
