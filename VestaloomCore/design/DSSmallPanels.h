// Small panels the screens embed: the back bar, the chart legend and the repair verdict card.
#pragma once

#include "analytics/RepairVerdict.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;

// A plain "‹ title" button at the leading edge of a detail page; its title is shown verbatim.
class DSBackBar : public QWidget
{
    Q_OBJECT
public:
    DSBackBar(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
};

struct DSChartLegendEntry {
    QString label; // identifies the entry; distinct within one legend
    QColor color;
    friend bool operator==(const DSChartLegendEntry&, const DSChartLegendEntry&) = default;
};

// The entries in a grid filled row by row: `columns` columns (any value below 2 gives one), a
// single column at accessibility text sizes. A label too long shrinks to 0.85 of its size, then
// is cut; it never wraps.
class DSChartLegend : public QWidget
{
    Q_OBJECT
public:
    DSChartLegend(const QList<DSChartLegendEntry>& entries, int columns, QWidget* parent = nullptr);

    static int effectiveColumns(int columns, bool accessibilityTextSize);

    int columns() const { return m_columns; }
    void setColumns(int columns);
    const QList<DSChartLegendEntry>& entries() const { return m_entries; }
    // New colours after a switch between light and dark, or new labels.
    void setEntries(const QList<DSChartLegendEntry>& entries);
    // The platform's accessibility text sizes: the application font at 18 points or more.
    void setAccessibilityTextSize(bool accessibilitySize);
    int shownColumns() const;

private:
    void rebuild();

    QList<DSChartLegendEntry> m_entries;
    int m_columns;
    bool m_accessibilitySize;
    QGridLayout* m_grid;
};

// The recommendation with its symbol in its colour, then one bullet line per reason in order.
// It shows neither the cost ratio nor the remaining life and draws no background of its own.
class DSRepairVerdictCard : public QWidget
{
    Q_OBJECT
public:
    explicit DSRepairVerdictCard(const RepairVerdict& verdict, QWidget* parent = nullptr);

    static QString symbol(RepairVerdict::Recommendation recommendation);
};
