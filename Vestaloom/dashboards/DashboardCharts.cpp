/*
 * Draws the dashboard's ring and bar charts from a shared model and turns clicks back into
 * selections on it. A data change reaches refresh(), which calls rebuild() if the rows differ; a
 * selection change reaches restyle(), which recolours the sectors or bars in place. A click goes
 * from the transparent layer to clicked(), through the hit tests, to the model's toggle(), so the
 * chart does not change its own colours there but waits for the model's signal. The pointers
 * restyle() uses belong to the current chart and must be renewed with it.
 */
#include "dashboards/DashboardCharts.h"

#include "dashboards/ChartHitTests.h"
#include "dashboards/CompactAmount.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/HomeDashboardModel.h"
#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSmallPanels.h"
#include "shell/AppStrings.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <cmath>

namespace
{
constexpr double dimmed = 0.3;

QColor withOpacity(QColor color, bool dim)
{
    return dim ? dsWithOpacity(color, dimmed) : color;
}

// Round steps (1, 2, 5 × 10^n) so that about four marks span the largest value.
double niceStep(double maximum)
{
    // Also keeps zero away from log10() below.
    if (maximum <= 0)
        return 1;
    // For 1200, raw is 300 and the magnitude 100; 1 and 2 times 100 are too small, so the step is
    // 500.
    const double raw = maximum / 4;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double f : { 1.0, 2.0, 5.0, 10.0 })
        if (raw <= f * magnitude)
            return f * magnitude;
    return 10 * magnitude;
}
} // namespace

ChartClickLayer::ChartClickLayer(std::function<void(const QPointF&)> onClick, QWidget* parent)
    : QWidget(parent)
    , m_onClick(std::move(onClick))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void ChartClickLayer::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so the press stays accepted and does not travel on to the
    // parent widget.
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick(event->position());
}

DashboardChartCard::DashboardChartCard(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DSCard(DSElevation::none, this);
    outer->addWidget(card);
    QVBoxLayout* layout = card->contentLayout();
    layout->setSpacing(14);
    // A narrow column wraps the title rather than widen the page past its window.
    auto* heading = new DSSectionTitle(title, card);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    // At least 230 points high (a strut, so that a taller chart still grows the card), centred.
    auto* holder = new QHBoxLayout;
    holder->addStrut(230);
    auto* centred = new QVBoxLayout;
    centred->addStretch();
    centred->addWidget(content);
    centred->addStretch();
    holder->addLayout(centred);
    layout->addLayout(holder);
}

DashboardChart::DashboardChart(HomeDashboardModel& model, Kind kind, int rowHeight, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_kind(kind)
    , m_rowHeight(rowHeight)
    , m_view(new QChartView(this))
    , m_layer(new ChartClickLayer([this](const QPointF& p) { clicked(p); }, this))
{
    // Both arrays are indexed by the value of Kind, so their entries must keep the order of that
    // enum.
    static const QString names[] = { DashboardIds::statusChart, DashboardIds::categoryChart, DashboardIds::brandChart };
    static const char* titles[] = { "État des garanties", "Équipements par catégorie", "Valeur par marque" };
    setObjectName(names[int(kind)]);
    setAccessibleName(appText(titles[int(kind)]));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setFocusPolicy(Qt::NoFocus);
    connect(&model, &HomeDashboardModel::dataChanged, this, &DashboardChart::refresh);
    connect(&model, &HomeDashboardModel::selectionChanged, this, &DashboardChart::restyle);
    // Runs last, since it needs the view and sets the height, the filters and the accessible
    // description from the model's present rows.
    rebuild();
}

QStringList DashboardChart::rowNames() const
{
    QStringList names;
    if (m_kind == Kind::category)
        for (const NamedCount& row : m_model.categoryCounts())
            names.append(row.name);
    if (m_kind == Kind::brand)
        for (const NamedAmount& row : m_model.brandValues())
            names.append(row.name);
    return names;
}

QRectF DashboardChart::plotArea() const
{
    if (!m_view->chart())
        return {};
    const QRectF scene = m_view->chart()->mapToScene(m_view->chart()->plotArea()).boundingRect();
    const QRectF inView = m_view->mapFromScene(scene).boundingRect();
    // The view and the layer are siblings, so the difference of their positions converts one's
    // coordinates to the other's. It is zero while resizeEvent() gives both the same rectangle.
    return inView.translated(m_view->pos() - m_layer->pos());
}

void DashboardChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    // ringHit() takes the centre and radius from the layer's size, so the layer has to cover the
    // same area as the view for clicks to match the drawn ring.
    m_layer->setGeometry(rect());
    m_layer->raise();
}

void DashboardChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are read when the chart is built.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void DashboardChart::clicked(const QPointF& point)
{
    if (m_kind == Kind::status) {
        QList<qint64> counts;
        for (const StatusCount& row : m_model.statusCounts())
            counts.append(row.count);
        // The counts include zeros, so the index found fits statusCounts() and not m_slices, which
        // leaves empty statuses out.
        if (const auto hit = ChartHitTests::ringHit(point, m_layer->size(), counts))
            m_model.toggle(DashboardSelection::ofStatus(m_model.statusCounts()[*hit].status));
        return;
    }
    if (const auto name = ChartHitTests::barHit(point, plotArea(), rowNames()))
        m_model.toggle(
            m_kind == Kind::category ? DashboardSelection::category(*name) : DashboardSelection::brand(*name));
}

DashboardChart::Rows DashboardChart::currentRows() const
{
    Rows rows;
    switch (m_kind) {
    case Kind::status:
        rows.statuses = m_model.statusCounts();
        break;
    case Kind::category:
        rows.categories = m_model.categoryCounts();
        break;
    case Kind::brand:
        rows.brands = m_model.brandValues();
        rows.currency = m_model.currency();
        break;
    }
    return rows;
}

void DashboardChart::refresh()
{
    // Building a chart and laying it out again costs far more than the comparison.
    if (currentRows() != m_shownRows)
        rebuild();
}

void DashboardChart::setFilters(const QStringList& names)
{
    // Kept while the rows keep their names: a selection or a store change that leaves the rows
    // as they were adds nothing, and a filter never removes itself while it runs.
    if (names == m_filterNames)
        return;
    m_filterNames = names;
    // actions() returns a copy, so removing while looping is fine. The loop takes off whatever
    // action this widget holds, so an action added elsewhere would not outlive a change of names.
    for (QAction* action : actions()) {
        removeAction(action);
        // Destruction waits for the event loop, so an action whose handler is still running is not
        // deleted under it.
        action->deleteLater();
    }
    if (m_kind == Kind::status)
        accessibilityChartFilters(this, names, [this](const QString& name) { m_model.toggleStatusNamed(name); });
    else
        accessibilityChartFilters(this, names, [this](const QString& name) {
            m_model.toggle(
                m_kind == Kind::category ? DashboardSelection::category(name) : DashboardSelection::brand(name));
        });
}

// The colour of each sector or bar: dimmed when another of its kind is selected.
void DashboardChart::restyle()
{
    // Called on a selection change and also by rebuild(), so a new chart shows the current
    // selection from the start.
    const OptionalSelection selection = m_model.selection();
    const QPalette pal = palette();
    if (m_kind == Kind::status) {
        const QList<QColor> colours = DSChartPalette::status(pal);
        // A selection of another kind, such as a brand, leaves the ring at full colour.
        const bool statusSelected = selection && selection->kind == DashboardSelection::Kind::status;
        for (int i = 0; i < m_slices.size(); ++i) {
            // The two lists run in parallel: entry i of one describes entry i of the other. The
            // position alone would not give the status, because empty ones have no slice.
            const WarrantyStatus status = m_sliceStatuses[i];
            m_slices[i]->setColor(
                withOpacity(colours.value(int(status)), statusSelected && selection->status != status));
        }
        return;
    }
    const auto kindOf = m_kind == Kind::category ? DashboardSelection::Kind::category : DashboardSelection::Kind::brand;
    const bool nameSelected = selection && selection->kind == kindOf;
    const QList<QColor> series = DSChartPalette::series(pal);
    for (int i = 0; i < m_sets.size(); ++i) {
        // The set's label is its row name, which is what a selection by name is compared with.
        // Rows beyond the end of the palette start again at its first colour.
        const QColor colour
            = withOpacity(series.value(i % series.size()), nameSelected && selection->name != m_sets[i]->label());
        m_sets[i]->setColor(colour);
        m_sets[i]->setBorderColor(colour);
    }
}

void replaceChart(QChartView* view, QChart* chart)
{
    // The old chart is remembered before the view lets go of it and deleted once the new one is in
    // place. Its series, slices, bar sets and axes go with it, so pointers to them must not be
    // kept.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

void DashboardChart::setChart(QChart* chart)
{
    replaceChart(m_view, chart);
}

void DashboardChart::rebuild()
{
    // Recorded for refresh(), which compares later rows with these to decide whether the chart is
    // out of date.
    m_shownRows = currentRows();
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    // Room on the trailing side for the last value mark, centred under its line.
    chart->setMargins(QMargins(0, 0, m_kind == Kind::status ? 0 : 18, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    const QPalette pal = palette();
    const QColor ink = dsInkSecondary(pal);
    // These still point into the chart on view, which setChart() deletes further down. They are
    // refilled from the new chart before restyle() uses them.
    m_slices.clear();
    m_sliceStatuses.clear();
    m_sets.clear();

    if (m_kind == Kind::status) {
        auto* series = new QPieSeries;
        series->setHoleSize(0.58);
        series->setPieSize(1.0);
        QStringList filters;
        for (const StatusCount& row : m_model.statusCounts()) {
            // Added before the test for zero, so an empty status keeps its filter though it has no
            // sector: counts 3, 0 and 2 give three filters and two slices.
            filters.append(localizedName(row.status));
            if (row.count == 0)
                continue;
            QPieSlice* slice = series->append(localizedName(row.status), double(row.count));
            // A band of the card's colour between sectors stands for the angular gap.
            slice->setBorderColor(dsBand(pal));
            slice->setBorderWidth(2);
            m_slices.append(slice);
            m_sliceStatuses.append(row.status);
        }
        chart->addSeries(series);
        setFixedHeight(200);
        restyle();
        setChart(chart);
        setFilters(filters);
        setAccessibleDescription(m_model.statusChartValue());
        return;
    }

    const bool category = m_kind == Kind::category;
    const QStringList names = rowNames();
    QList<double> values;
    if (category)
        for (const NamedCount& row : m_model.categoryCounts())
            values.append(double(row.count));
    else
        for (const NamedAmount& row : m_model.brandValues())
            values.append(row.amount);

    auto* bars = new QHorizontalStackedBarSeries;
    bars->setBarWidth(0.62);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        // One set per row, valued only on its own category, so each bar has its own colour. The
        // axis lists categories bottom-up, so the first row goes last.
        auto* set = new QBarSet(names[i]);
        // With three rows, the first set holds 0, 0, value and its bar lands in category 2, at the
        // top. The zeros add no length, so stacking does not shift the other bars.
        for (int j = 0; j < n; ++j)
            set->append(j == n - 1 - i ? values[i] : 0);
        bars->append(set);
        m_sets.append(set);
    }
    restyle();
    chart->addSeries(bars);
    auto* rowsAxis = new QBarCategoryAxis;
    QStringList bottomUp(names.crbegin(), names.crend());
    rowsAxis->append(bottomUp.isEmpty() ? QStringList { QString() } : bottomUp);
    rowsAxis->setLabelsColor(ink);
    rowsAxis->setLabelsFont(DSFont::rowSubtitle());
    rowsAxis->setGridLineVisible(false);
    rowsAxis->setLineVisible(false);
    chart->addAxis(rowsAxis, Qt::AlignLeft);
    bars->attachAxis(rowsAxis);
    double maximum = 0;
    for (double v : values)
        maximum = std::max(maximum, v);
    // Counts are whole: a step of a half would print one number twice.
    const double step = category ? std::max(1.0, niceStep(maximum)) : niceStep(maximum);
    // Rounds up to a whole number of steps: 1200 with a step of 500 ends at 1500. When the largest
    // value is 0 the rounding gives 0, and the step itself keeps the range from being empty.
    const double top = std::max(step, std::ceil(maximum / step) * step);
    QAbstractAxis* valueAxis = nullptr;
    if (category) {
        auto* axis = new QValueAxis;
        axis->setRange(0, top);
        // One more tick than there are steps, as both ends carry one; each tick then falls on a
        // multiple of the step.
        axis->setTickCount(int(std::lround(top / step)) + 1);
        axis->setLabelFormat(QStringLiteral("%d"));
        valueAxis = axis;
    } else {
        // A QValueAxis formats its labels from a printf-style pattern, which cannot call
        // CompactAmount. This axis takes ready-made texts, each placed at its value.
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(0, top);
        // The half step absorbs rounding gathered by repeated addition, which could otherwise drop
        // the last mark. With a step of 500 and a top of 1500 the limit is 1750, so 1500 gets its
        // label and 2000 does not.
        for (double v = 0; v <= top + step / 2; v += step)
            axis->append(CompactAmount::format(v, m_model.currency()), v);
        valueAxis = axis;
    }
    valueAxis->setLabelsColor(ink);
    valueAxis->setLabelsFont(DSFont::numericCaption());
    valueAxis->setGridLineColor(dsDivider(pal));
    valueAxis->setLineVisible(false);
    chart->addAxis(valueAxis, Qt::AlignBottom);
    bars->attachAxis(valueAxis);
    setFixedHeight(std::max(1, n) * m_rowHeight + 28); // the rows, then the marks of the values
    // Comes after the series and axes are attached, so the view goes straight from the old
    // finished chart to the new one.
    setChart(chart);
    setFilters(names);
    setAccessibleDescription(category ? m_model.categoryChartValue() : m_model.brandChartValue());
}

StatusChartPanel::StatusChartPanel(DashboardChart* ring, QWidget* parent)
    : QWidget(parent)
    , m_legend(new DSChartLegend(legendEntries(palette()), 2, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(ring);
    m_legend->setObjectName(DashboardIds::statusLegend);
    column->addWidget(m_legend);
}

QList<DSChartLegendEntry> StatusChartPanel::legendEntries(const QPalette& palette)
{
    const QList<WarrantyStatus> statuses = allCases<WarrantyStatus>();
    const QList<QColor> colours = DSChartPalette::status(palette);
    QList<DSChartLegendEntry> entries;
    // Pairs statuses and colours by position and stops at the shorter list, so neither is read
    // past its end. restyle() picks a colour by the status's numeric value, so the two agree as
    // long as allCases() follows that numbering.
    for (qsizetype i = 0; i < std::min(statuses.size(), colours.size()); ++i)
        entries.append({ localizedName(statuses[i]), colours[i] });
    return entries;
}

void StatusChartPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The entries hold colours worked out from the earlier palette, so they have to be made anew.
    if (event->type() == QEvent::PaletteChange)
        m_legend->setEntries(legendEntries(palette()));
}
