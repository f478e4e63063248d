/*
 * Turns analytics results into display-ready pages for three dashboards, with amounts, dates and
 * counts already formatted as text. The vulnerability and timeline builders ask DashboardInsights
 * for their groups and months, while the budget builder receives figures worked out beforehand.
 * Rows that stand for data carry the slice they select; headers and notes leave it unset. Nothing
 * is kept between calls, so a page is a snapshot that has to be built again when the data, the
 * currency or the time changes.
 */
#include "dashboards/InsightRows.h"

#include "analytics/DashboardInsights.h"
#include "analytics/ItemFacts.h"
#include "format/Formatting.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QHash>
#include <QTimeZone>
#include <algorithm>

using VestaloomSchemaV5::SharedWarrantyExtension;
using VestaloomSchemaV5::WarrantyItem;

namespace InsightRows
{

namespace
{
InsightRow::Tone toneOf(InsightSeverity severity)
{
    switch (severity) {
    case InsightSeverity::critical:
        return InsightRow::Tone::critical;
    case InsightSeverity::warning:
        return InsightRow::Tone::warning;
    case InsightSeverity::informational:
        return InsightRow::Tone::informational;
    }
    // There is no default label above, so a compiler that checks switches can point out a severity
    // added later; a value outside the listed ones ends here without a colour.
    return InsightRow::Tone::none;
}

InsightRow header(const QString& text)
{
    InsightRow row;
    row.kind = InsightRow::Kind::header;
    row.title = text;
    return row;
}

InsightRow note(const QString& text)
{
    InsightRow row;
    row.kind = InsightRow::Kind::note;
    row.title = text;
    return row;
}

InsightRow yearRow(int year, double total, const QString& currency, const DashboardSlice& slice)
{
    InsightRow row;
    // QString::number writes no group separator, so the year reads 2026 and not 2,026.
    row.leading = QString::number(year);
    row.trailingAmount = Formatting::currency(total, currency);
    row.slice = slice;
    return row;
}
} // namespace

InsightPage vulnerabilities(const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar)
{
    InsightPage page;
    page.title = appText("Points de vulnérabilité");
    // The subtitle counts active items only, whereas the groups below are computed from the whole
    // list of facts.
    const auto active = std::count_if(facts.cbegin(), facts.cend(), [](const ItemFacts& f) { return f.active; });
    page.subtitle = appText("%lld équipement(s)", { QString::number(active) });
    for (const VulnerabilityGroup& group : DashboardInsights::vulnerabilitiesFromFacts(facts, now, calendar)) {
        InsightRow row;
        row.marker = InsightRow::Marker::dot;
        // An empty group keeps its row but loses its severity colour, so a count of zero does not
        // look like an alert.
        row.tone = group.isEmpty() ? InsightRow::Tone::muted : toneOf(severity(group.kind));
        row.title = localizedTitle(group.kind);
        row.trailingFigure = Formatting::integer(group.count());
        row.trailingSecondary = group.isEmpty();
        row.slice = group.slice();
        page.rows.append(row);
    }
    return page;
}

QString monthTitle(const QDateTime& start, const Calendar& calendar, const QLocale& locale)
{
    // The date is taken in the calendar's zone because a month start is midnight there: 1 March
    // 2026 at 00:00 in Paris is still 28 February at 23:00 in UTC, which would give the wrong
    // month name.
    const QDate date = start.toTimeZone(calendar.timeZone()).date();
    return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + u' ' + QString::number(date.year());
}

InsightPage timeline(const QList<WarrantyItem*>& items, const QList<SharedWarrantyExtension*>& contracts,
    const QDateTime& now, const Calendar& calendar, const QString& currency)
{
    InsightPage page;
    page.title = appText("Échéancier");
    qsizetype total = 0;
    // A large park has many deadlines on few distinct instants and amounts: each is formatted once.
    QHash<qint64, QString> dates;
    // The amount alone can be the key because the whole page uses one currency; likewise one zone
    // serves the dates, so the instant is enough for them.
    QHash<double, QString> amounts;
    const QTimeZone zone = calendar.timeZone();
    for (const TimelineMonth& month : DashboardInsights::timeline(items, contracts, 12, now, calendar)) {
        page.rows.append(header(monthTitle(month.start, calendar)));
        if (month.isEmpty())
            page.rows.append(note(appText("Rien à surveiller.")));
        for (const TimelineEvent& event : month.events) {
            // An event is shown from `now` until its instant: the first one leaves the page first.
            if (!page.changesAt || event.date < *page.changesAt)
                page.changesAt = event.date;
            InsightRow row;
            row.marker = InsightRow::Marker::bar;
            row.tone = toneOf(severity(event.kind));
            row.title = event.label;
            row.subtitle = event.detail;
            // An event without a cost leaves the amount blank, while a cost of zero is still
            // formatted and shown.
            if (event.cost) {
                auto amount = amounts.find(*event.cost);
                if (amount == amounts.end())
                    amount = amounts.insert(*event.cost, Formatting::currency(*event.cost, currency));
                row.trailingAmount = *amount;
            }
            // Milliseconds since the epoch identify the instant whatever zone the event's date is
            // expressed in.
            const qint64 instant = event.date.toMSecsSinceEpoch();
            auto date = dates.find(instant);
            if (date == dates.end())
                date = dates.insert(instant, Formatting::mediumDate(event.date, zone));
            row.trailingDate = *date;
            row.slice = event.slice();
            page.rows.append(row);
        }
        total += month.events.size();
    }
    // Set after the loop because the total is known only then; it counts events, not the header
    // and note rows.
    page.subtitle = appText("%lld échéance(s) sur douze mois", { QString::number(total) });
    return page;
}

InsightPage budget(const BudgetSummary& summary, const QList<ReplacementYear>& replacements, const QString& currency)
{
    InsightPage page;
    page.title = appText("Budget et valeur");
    page.subtitle = appText("%@ du parc encore couvert", { Formatting::percent(summary.coveredShare) });
    page.rows.append(header(appText("Par année")));
    for (const BudgetYear& year : summary.years)
        page.rows.append(yearRow(year.id, year.total(), currency, year.slice()));
    // Without forecasts the whole section is left out, its header and explanatory note included.
    if (!replacements.isEmpty()) {
        page.rows.append(header(appText("Renouvellement à prévoir")));
        for (const ReplacementYear& year : replacements)
            page.rows.append(yearRow(year.year, year.total, currency, year.slice()));
        page.rows.append(note(appText(
            "D’après la durée de vie attendue de chaque catégorie et la valeur de remplacement des appareils.")));
    }
    return page;
}

} // namespace InsightRows
