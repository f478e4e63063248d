// When items are due for replacement, what that will cost by year, and whether a repair is worth it.
#include "analytics/LifecycleAdvice.h"

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyEvaluator.h"
#include "base/CoreStrings.h"
#include "model/WarrantyItem.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace
{

// A share as a whole percentage, truncated toward zero. A quote of absurd size against a tiny
// insured value would overflow the integer: it is clamped first, so the conversion stays defined.
int percent(double share)
{
    // Truncation drops the fraction: a share of 0.456 gives 45.6, shown as 45, and -0.456 gives
    // -45.
    const double value = share * 100.0;
    // NaN would pass through std::clamp unchanged, since it compares false with both bounds, and
    // converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    const double clamped
        = std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return int(std::trunc(clamped));
}

QString withPercent(const char* pattern, double share)
{
    return LP(pattern, { QString::number(percent(share)) });
}

void sortByDate(QList<ReplacementForecast>& forecasts)
{
    // Stable, so forecasts due at the same instant keep the order in which the items or facts were
    // given.
    std::stable_sort(forecasts.begin(), forecasts.end(),
        [](const ReplacementForecast& a, const ReplacementForecast& b) { return a.date < b.date; });
}

// The map iterates by ascending key, which gives the years their order without a sort. Entries are
// moved out and leave the map's values spent, so the callers do this last.
QList<ReplacementYear> yearsOf(std::map<int, ReplacementYear>& byYear)
{
    QList<ReplacementYear> result;
    for (auto& [year, entry] : byYear)
        result.append(std::move(entry));
    return result;
}

void addTo(std::map<int, ReplacementYear>& byYear, int year, double cost, const QUuid& id)
{
    // Only the first cost of a year inserts the zero entry; later ones get the existing entry back
    // and add to it.
    ReplacementYear& entry = byYear.try_emplace(year, ReplacementYear { year, 0, {} }).first->second;
    entry.total += cost;
    entry.itemIDs.append(id);
}

} // namespace

namespace LifecycleAdvice
{

QList<ReplacementForecast> upcomingReplacements(
    const QList<WarrantyItem*>& items, int horizonMonths, const QDateTime& now, const Calendar& calendar)
{
    // Computed once, before the loop, since without a horizon no item can be kept.
    const std::optional<QDateTime> horizon = calendar.addingMonths(horizonMonths, now);
    if (!horizon)
        return {};
    // One evaluator serves the whole pass, and its memo also counts the months for each forecast.
    WarrantyEvaluator evaluator(now, calendar);
    QList<ReplacementForecast> result;
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        // No lower bound: overdue replacements are listed too.
        const std::optional<QDateTime> date = evaluator.expectedReplacementDate(*item);
        // A date equal to the horizon is kept; ReplacementWindow::includes must draw the same line
        // for both forecasts to agree.
        if (!date || *date > *horizon)
            continue;
        result.append(
            { item->id(), item->title(), *date, item->insuredValue(), evaluator.memo().monthsBetween(now, *date) });
    }
    sortByDate(result);
    return result;
}

QList<ReplacementYear> replacementBudget(
    const QList<WarrantyItem*>& items, int years, const QDateTime& now, const Calendar& calendar)
{
    // Zero or negative years span no budget at all, so even overdue items are left out.
    if (years <= 0)
        return {};
    WarrantyEvaluator evaluator(now, calendar);
    const int firstYear = evaluator.memo().year(now);
    // The first year past the budget, exclusive: from 2025 over 3 years it is 2028, so 2025 to
    // 2027 count. The sum is made in 64 bits because a very large `years` would overflow an int.
    const qint64 limit = qint64(firstYear) + years;
    std::map<int, ReplacementYear> byYear;
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        const std::optional<QDateTime> date = evaluator.expectedReplacementDate(*item);
        if (!date)
            continue;
        // An overdue replacement is still to be paid: it counts in the current year.
        const int year = std::max(evaluator.memo().year(*date), firstYear);
        if (year >= limit)
            continue;
        addTo(byYear, year, item->insuredValue(), item->id());
    }
    return yearsOf(byYear);
}

ReplacementWindow::ReplacementWindow(int horizonMonths, const QDateTime& now, const Calendar& calendar)
    : m_horizon(calendar.addingMonths(horizonMonths, now))
{
    // For a missing or invalid horizon the instant stays 0, which is no real limit: readers must
    // check the horizon's validity before using it.
    if (m_horizon && m_horizon->isValid())
        m_horizonInstant = m_horizon->toMSecsSinceEpoch();
}

bool ReplacementWindow::includes(const ItemFacts& f) const
{
    if (!m_horizon || !f.active || !f.replacement)
        return false;
    // Valid instants compare as their milliseconds; anything else as the dates do.
    if (f.replacementInstant != ItemFacts::kNoInstant && m_horizon->isValid())
        return f.replacementInstant <= m_horizonInstant;
    // Written as the negation of the test by which upcomingReplacements skips an item, so dates
    // without an instant get the same answer on both paths.
    return !(*f.replacement > *m_horizon);
}

QList<ReplacementForecast> upcomingReplacementsFromFacts(
    const std::vector<ItemFacts>& facts, int horizonMonths, const QDateTime& now, const Calendar& calendar)
{
    // The window applies the active, dated and horizon tests, so the replacement date can be
    // dereferenced for each fact it lets through.
    const ReplacementWindow window(horizonMonths, now, calendar);
    CalendarMemo memo(calendar);
    QList<ReplacementForecast> result;
    for (const ItemFacts& f : facts)
        if (window.includes(f))
            result.append({ f.id, f.title, *f.replacement, f.insuredValue, memo.monthsBetween(now, *f.replacement) });
    sortByDate(result);
    return result;
}

QList<ReplacementYear> replacementBudgetFromFacts(
    const std::vector<ItemFacts>& facts, int years, const QDateTime& now, const Calendar& calendar)
{
    if (years <= 0)
        return {};
    CalendarMemo memo(calendar);
    const int firstYear = memo.year(now);
    const qint64 limit = qint64(firstYear) + years;
    std::map<int, ReplacementYear> byYear;
    for (const ItemFacts& f : facts) {
        if (!f.active || !f.replacement)
            continue;
        // The year was already worked out in the facts; only the overdue rule is applied here, so
        // with 2025 as first year a replacement from 2022 counts in 2025.
        const int year = std::max(f.replacementYear, firstYear);
        if (year < limit)
            addTo(byYear, year, f.insuredValue, f.id);
    }
    return yearsOf(byYear);
}

// Adds up a score in which positive points favour replacing and negative ones repairing: cost
// weighs 2 either way, life +2 or -1, declared repairability 1 either way. The reasons are
// gathered along the way, in the order they are shown.
std::optional<RepairVerdict> verdict(
    double quote, const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    const double insured = item.insuredValue();
    // Negated comparisons also turn away NaN, which `<= 0` would let through, and keep the
    // division below from a zero divisor.
    if (!(quote > 0) || !(insured > 0))
        return std::nullopt;

    RepairVerdict result;
    result.costRatio = quote / insured;
    // Progress beyond 1 is an outlived item and is held at 0 remaining. Without a progress the
    // share stays empty, and life gives neither points nor a reason.
    if (const std::optional<double> progress = item.lifespanProgress(now, calendar))
        result.lifeRemaining = std::max(0.0, 1.0 - *progress);

    int score = 0;
    // Both thresholds are inclusive: half the price is expensive, a quarter is cheap.
    if (result.costRatio >= 0.5) {
        result.reasons.append(withPercent("Le devis représente %1 % du prix d’un remplacement.", result.costRatio));
        score += 2;
    } else if (result.costRatio <= 0.25) {
        result.reasons.append(
            withPercent("Le devis ne représente que %1 % du prix d’un remplacement.", result.costRatio));
        score -= 2;
    } else {
        // Between the thresholds the ratio is still reported but moves nothing: 200 against 500 is
        // 0.4, score 0.
        result.reasons.append(withPercent("Le devis représente %1 % du prix d’un remplacement.", result.costRatio));
    }

    if (const std::optional<double> life = result.lifeRemaining) {
        // Shares strictly between 0.2 and 0.5 say nothing either way, so they add no reason.
        if (*life <= 0.2) {
            score += 2;
            result.reasons.append(*life <= 0
                    ? L(QT_TRANSLATE_NOOP("VestaloomCore", "L’appareil a dépassé sa durée de vie attendue."))
                    : withPercent("Il ne reste qu’environ %1 % de sa durée de vie attendue.", *life));
        } else if (*life >= 0.5) {
            score -= 1;
            result.reasons.append(withPercent("Il lui reste environ %1 % de sa durée de vie attendue.", *life));
        }
    }

    // An item without a declared repairability matches none of the branches.
    const std::optional<Repairability> repairability = item.repairability();
    if (repairability == Repairability::easy) {
        score -= 1;
        result.reasons.append(L(QT_TRANSLATE_NOOP("VestaloomCore", "Vous l’avez déclaré facile à réparer.")));
    } else if (repairability == Repairability::complex) {
        score += 1;
        result.reasons.append(L(QT_TRANSLATE_NOOP("VestaloomCore", "Vous l’avez déclaré compliqué à réparer.")));
    } else if (repairability == Repairability::notRepairable) {
        // No points here: this declaration decides the recommendation by itself below, whatever
        // the score.
        result.reasons.append(L(QT_TRANSLATE_NOOP("VestaloomCore", "Vous l’avez déclaré non réparable.")));
    }

    // Prepended last so that it leads the list. It leaves the score alone: a covered item can
    // still be advised for replacement.
    if (item.status(now, calendar) != WarrantyStatus::expired)
        result.reasons.prepend(L(QT_TRANSLATE_NOOP(
            "VestaloomCore", "L’appareil est encore sous garantie : faites d’abord jouer la couverture.")));

    // Cost or life alone can reach 2 and tip to replacing, while repairing needs -2 or less. A
    // quote of 300 against 500 scores +2; with 60 % of life left and an easy repair it falls to 0,
    // undecided.
    if (repairability == Repairability::notRepairable || score >= 2)
        result.recommendation = RepairVerdict::Recommendation::replace;
    else if (score < -1)
        result.recommendation = RepairVerdict::Recommendation::repair;
    else
        result.recommendation = RepairVerdict::Recommendation::undecided;
    return result;
}

} // namespace LifecycleAdvice
