// The home dashboard's three charts (status ring, category bars, brand bars) and their card.
#pragma once

#include "dashboards/DashboardRows.h"
#include "design/DSSmallPanels.h"
#include "model/WarrantyStatus.h"

#include <QWidget>
#include <functional>

class HomeDashboardModel;
class QBarSet;
class QChart;
class QChartView;
class QPieSlice;
class QVBoxLayout;

// Shows the chart in the view and deletes the one it showed: the view gives it up without deleting it.
void replaceChart(QChartView* view, QChart* chart);

// A transparent layer over a chart that hands each single click to `onClick` in its own
// coordinates; hidden from accessibility.
class ChartClickLayer : public QWidget
{
    Q_OBJECT
public:
    ChartClickLayer(std::function<void(const QPointF&)> onClick, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(const QPointF&)> m_onClick;
};

// A card with a section title above its content, which is at least 230 points high.
class DashboardChartCard : public QWidget
{
    Q_OBJECT
public:
    DashboardChartCard(const QString& title, QWidget* content, QWidget* parent = nullptr);
};

// One chart of the dashboard, redrawn from the model's rows when they change and recoloured when
// the selection does; a store change that leaves its rows as they were keeps the chart shown.
class DashboardChart : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { status, category, brand };

    DashboardChart(HomeDashboardModel& model, Kind kind, int rowHeight, QWidget* parent = nullptr);

    QChartView* chartView() const { return m_view; }
    ChartClickLayer* clickLayer() const { return m_layer; }
    // The row names top to bottom (bar charts), for the click rule.
    QStringList rowNames() const;
    // The plot area in the click layer's coordinates.
    QRectF plotArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The model's rows this chart draws (only its own kind's are filled), to tell whether a store
    // change altered them.
    struct Rows {
        QList<StatusCount> statuses;
        QList<NamedCount> categories;
        QList<NamedAmount> brands;
        QString currency;
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    Rows currentRows() const;
    void refresh();
    void rebuild();
    void restyle();
    void setChart(QChart* chart);
    void setFilters(const QStringList& names);
    void clicked(const QPointF& point);

    HomeDashboardModel& m_model;
    Kind m_kind;
    int m_rowHeight;
    QChartView* m_view;
    ChartClickLayer* m_layer;
    QStringList m_filterNames;
    Rows m_shownRows;
    // What restyle() colours: the ring's sectors with their statuses, or the bar sets (labelled by row).
    QList<QPieSlice*> m_slices;
    QList<WarrantyStatus> m_sliceStatuses;
    QList<QBarSet*> m_sets;
};

// The status ring above its legend of two columns: one entry per status, in the order of the
// statuses, in the ring's colours (again after a switch between light and dark).
class StatusChartPanel : public QWidget
{
    Q_OBJECT
public:
    StatusChartPanel(DashboardChart* ring, QWidget* parent = nullptr);

    DSChartLegend* legend() const { return m_legend; }
    static QList<DSChartLegendEntry> legendEntries(const QPalette& palette);

protected:
    void changeEvent(QEvent* event) override;

private:
    DSChartLegend* m_legend;
};
