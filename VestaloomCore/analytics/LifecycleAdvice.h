// When items are due for replacement, what that will cost by year, and whether a repair is worth it.
#pragma once

#include "analytics/RepairVerdict.h"
#include "analytics/ReplacementForecast.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <vector>

struct ItemFacts;

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Pure functions of the records, a reference date and a calendar. The two forecasts keep only
// active items; the verdict takes the item it is given whatever its lifecycle. An item's expected
// replacement is its purchase date plus its category row's lifespan; its cost is its insured
// value (replacement value, else purchase price, else 0).
namespace LifecycleAdvice
{

// Replacements due at or before `now` plus `horizonMonths` (overdue ones included), ascending by
// date; empty when the calendar cannot compute the horizon.
QList<ReplacementForecast> upcomingReplacements(const QList<VestaloomSchemaV5::WarrantyItem*>& items, int horizonMonths,
    const QDateTime& now, const Calendar& calendar);

// Replacement costs per calendar year over `years` years from the year of `now`, overdue ones in
// the first year; only years that received an item, ascending.
QList<ReplacementYear> replacementBudget(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, int years, const QDateTime& now, const Calendar& calendar);

// Whether kept facts forecast a replacement within a horizon, as upcomingReplacements keeps it.
class ReplacementWindow
{
public:
    ReplacementWindow(int horizonMonths, const QDateTime& now, const Calendar& calendar);
    bool includes(const ItemFacts& facts) const;
    // Whether any item can be due (the calendar computed the horizon), and the horizon's instant
    // when it is valid: an item with a valid replacement instant is due up to it, inclusive.
    bool hasHorizon() const { return m_horizon.has_value(); }
    std::optional<qint64> horizonInstant() const
    {
        return m_horizon && m_horizon->isValid() ? std::optional<qint64>(m_horizonInstant) : std::nullopt;
    }

private:
    std::optional<QDateTime> m_horizon; // none when the calendar cannot compute it: nothing is due
    qint64 m_horizonInstant = 0;
};

// The same forecasts from kept facts, in the facts' order: the same answers as from their items.
QList<ReplacementForecast> upcomingReplacementsFromFacts(
    const std::vector<ItemFacts>& facts, int horizonMonths, const QDateTime& now, const Calendar& calendar);
QList<ReplacementYear> replacementBudgetFromFacts(
    const std::vector<ItemFacts>& facts, int years, const QDateTime& now, const Calendar& calendar);

// Nothing when the quote or the item's insured value is not above 0.
std::optional<RepairVerdict> verdict(
    double quote, const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& now, const Calendar& calendar);

} // namespace LifecycleAdvice
