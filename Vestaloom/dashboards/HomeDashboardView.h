// HomeDashboardView: "Accueil", the seven tiles, the three charts and the recent items.
#pragma once

#include "dashboards/KeptPage.h"

#include <QScrollArea>

class DashboardChart;
class DashboardTile;
class HomeDashboardModel;
class ItemRowsModel;
class MainWindowState;
class QGridLayout;
class QListView;
class DSText;
struct AppServices;

class HomeDashboardView : public QScrollArea, public KeptPage
{
    Q_OBJECT
public:
    // `chartRowHeight` and `cellHeight` as the main window gives them (40 and 96 points, the
    // latter scaled with the large-title text style).
    HomeDashboardView(AppServices& services, MainWindowState& state, QWidget* parent = nullptr);

    HomeDashboardModel& model() const { return *m_model; }
    QList<DashboardTile*> tiles() const { return m_tiles; }
    DashboardChart* chart(int index) const { return m_charts.value(index); }

    // Parked, the figures wait; taken out, they are brought up to date and the page is at its top.
    void setParked(bool parked) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshFigures();
    void refreshSelection();
    void layoutTiles();

    HomeDashboardModel* m_model;
    QList<DashboardTile*> m_tiles;
    QList<DashboardChart*> m_charts;
    QWidget* m_tileGrid;
    QGridLayout* m_tileLayout;
    int m_tileColumns = 0;
    ItemRowsModel* m_recentRows;
    QListView* m_recent;
    DSText* m_recentEmpty;
};
