/*
 * Draws two amounts per year as stacked horizontal bars, with a transparent widget on top that
 * paints a mark over the second part. New data and palette changes both lead to rebuild(), which
 * builds a fresh chart from m_summary, swaps it into the view and asks the mark layer to repaint.
 * paintMarks() reads the same summary and asks the chart on view for positions, so the order of
 * the years and of the bar sets must agree between the two methods.
 */
#include "dashboards/BudgetChart.h"

#include "dashboards/DashboardCharts.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QHorizontalStackedBarSeries>
#include <QPainter>
#include <QValueAxis>
#include <functional>

namespace
{
// Above the chart view, which would otherwise cover the marks with its bars.
class MarkLayer : public QWidget
{
public:
    MarkLayer(std::function<void(QPainter&)> paint, QWidget* parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_paint(p);
    }

private:
    std::function<void(QPainter&)> m_paint;
};
} // namespace

BudgetChart::BudgetChart(QWidget* parent)
    : QWidget(parent)
    , m_view(new QChartView(this))
    , m_marks(new MarkLayer([this](QPainter& p) { paintMarks(p); }, this))
{
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(heightFor(0));
    rebuild();
}

void BudgetChart::setSummary(const BudgetSummary& summary)
{
    m_summary = summary;
    setFixedHeight(heightFor(summary.years.size()));
    rebuild();
}

void BudgetChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void BudgetChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both children get the same rectangle, so a position in the view is also valid in the mark
    // layer.
    m_view->setGeometry(rect());
    m_marks->setGeometry(rect());
    m_marks->raise();
}

void BudgetChart::rebuild()
{
    const QPalette pal = palette();
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.6);
    auto* covered = new QBarSet(tr("Valeur"));
    auto* uncovered = new QBarSet(tr("Valeur"));
    covered->setColor(dsStatusValid(pal));
    covered->setBorderColor(dsStatusValid(pal));
    const QColor grey = dsWithOpacity(dsWithOpacity(dsInkSecondary(pal), 0.4), 0.9);
    uncovered->setColor(grey);
    uncovered->setBorderColor(grey);
    QStringList years;
    double maximum = 0;
    // The axis lists its categories bottom-up: the first year goes last, so it is drawn on top.
    for (auto it = m_summary.years.crbegin(); it != m_summary.years.crend(); ++it) {
        years.append(QString::number(it->id));
        covered->append(it->covered);
        uncovered->append(it->uncovered);
        maximum = std::max(maximum, it->total());
    }
    // The covered set goes first and so starts at zero; the uncovered part begins where it ends.
    // paintMarks() counts on this order.
    series->append(covered);
    series->append(uncovered);
    chart->addSeries(series);
    auto* yearAxis = new QBarCategoryAxis;
    // Without years, one blank category keeps the axis from being empty.
    yearAxis->append(years.isEmpty() ? QStringList { QString() } : years);
    yearAxis->setLabelsFont(DSFont::figureSmall());
    yearAxis->setLabelsColor(dsInkSecondary(pal));
    yearAxis->setGridLineVisible(false);
    yearAxis->setLineVisible(false);
    chart->addAxis(yearAxis, Qt::AlignLeft);
    series->attachAxis(yearAxis);
    auto* valueAxis = new QValueAxis;
    // The 5% headroom turns a largest total of 1000 into a range of 0 to 1050, before
    // applyNiceNumbers() adjusts it. With no positive total, 0 to 1 avoids an empty range.
    valueAxis->setRange(0, maximum > 0 ? maximum * 1.05 : 1);
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelsFont(DSFont::numericCaption());
    valueAxis->setLabelsColor(dsInkSecondary(pal));
    valueAxis->setGridLineColor(dsDivider(pal));
    valueAxis->setLineVisible(false);
    chart->addAxis(valueAxis, Qt::AlignBottom);
    series->attachAxis(valueAxis);
    replaceChart(m_view, chart);
    m_marks->update();
}

void BudgetChart::paintMarks(QPainter& p)
{
    // The "xmark.shield" marks sit over the chart, centred on each uncovered bar.
    QChart* chart = m_view->chart();
    if (!chart || m_summary.years.isEmpty())
        return;
    // The cast holds because rebuild() adds a single series to the chart, and it is of this type.
    auto* series = static_cast<QHorizontalStackedBarSeries*>(chart->series().value(0));
    if (!series)
        return;
    const QPixmap mark
        = DSSymbol::pixmap(QStringLiteral("xmark.shield"), 9, dsInkSecondary(palette()), devicePixelRatioF());
    for (int i = 0; i < m_summary.years.size(); ++i) {
        const BudgetYear& year = m_summary.years[i];
        if (year.uncovered <= 0)
            continue;
        // Mirrors the reversed order of rebuild(): of three years, index 0 is category 2, the top
        // bar.
        const qsizetype category = m_summary.years.size() - 1 - i;
        // The middle of the uncovered part: 300 covered and 100 uncovered give 350 on the value
        // axis.
        const QPointF centre
            = chart->mapToPosition(QPointF(year.covered + year.uncovered / 2, double(category)), series);
        // mapToPosition() answers in the chart's coordinates, so the point passes through the
        // scene to reach the view's, which the painter shares.
        const QPoint inView = m_view->mapFromScene(chart->mapToScene(centre));
        p.drawPixmap(inView - QPoint(5, 5), mark);
    }
}
