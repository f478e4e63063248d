// The rows of the vulnerability, timeline and budget dashboards, as plain values (no widget).
#pragma once

#include "analytics/BudgetSummary.h"
#include "analytics/DashboardSlice.h"
#include "analytics/ReplacementForecast.h"
#include "calendar/Calendar.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

struct ItemFacts;

namespace VestaloomSchemaV5
{
class SharedWarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// One line of an insight list: a section header, a note that cannot be chosen, or a row that
// selects its slice.
struct InsightRow {
    enum class Kind { header, note, row };
    enum class Marker { none, dot, bar, symbol };
    enum class Tone { none, critical, warning, informational, muted };

    Kind kind = Kind::row;
    Marker marker = Marker::none;
    Tone tone = Tone::none; // the marker's colour: a severity, or muted for an empty group
    QString symbol; // the symbol of Marker::symbol, 24 points wide, secondary
    QString leading; // a figure before the title (the year of a budget row)
    QString title;
    QString subtitle;
    QString trailingFigure; // in the small figure font (a vulnerability count)
    QString trailingAmount; // in the numeric caption font
    QString trailingDate;
    bool trailingSecondary = true;
    std::optional<DashboardSlice> slice;
};

struct InsightPage {
    QString title;
    QString subtitle;
    QList<InsightRow> rows;
    // The first instant after the one it was made at where the page reads otherwise on the same
    // day (the timeline's next event leaves it); none when only the day matters.
    std::optional<QDateTime> changesAt;
};

namespace InsightRows
{

// "Points de vulnérabilité": the five groups in their fixed order, empty ones too.
InsightPage vulnerabilities(const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar);

// "Échéancier": twelve months from the month of `now`, each headed by its name; an empty month
// holds the note "Rien à surveiller.".
InsightPage timeline(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& contracts, const QDateTime& now, const Calendar& calendar,
    const QString& currency);

// "Budget et valeur": the "Par année" rows and, when any, the "Renouvellement à prévoir" rows
// with their footer. The chart of the first section is drawn apart from these rows.
InsightPage budget(const BudgetSummary& summary, const QList<ReplacementYear>& replacements, const QString& currency);

// "mars 2026": the month's full name and the year, in the locale.
QString monthTitle(const QDateTime& start, const Calendar& calendar, const QLocale& locale = QLocale());

} // namespace InsightRows
