// The budget dashboard's value by purchase year: covered and uncovered amounts, stacked.
#pragma once

#include "analytics/BudgetSummary.h"

#include <QWidget>

class QChartView;
class QPainter;

// Its height is (the larger of 1 and the number of years) × 34 + 30 points; not selectable.
// A year with an uncovered amount is marked with "xmark.shield" over that bar.
class BudgetChart : public QWidget
{
    Q_OBJECT
public:
    explicit BudgetChart(QWidget* parent = nullptr);

    void setSummary(const BudgetSummary& summary);
    static int heightFor(qsizetype years) { return int(std::max<qsizetype>(1, years)) * 34 + 30; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void paintMarks(QPainter& painter);

    BudgetSummary m_summary;
    QChartView* m_view;
    QWidget* m_marks;
};
