/*
 * Builds the home page as one scrolling column of title, figure tiles, chart cards and recent
 * items, then keeps those same widgets up to date. The constructor makes the widgets from the
 * model's first reading; afterwards dataChanged leads to refreshFigures and selectionChanged to
 * refreshSelection, which write into the existing tiles and list. Tile clicks go the other way,
 * into the model's select. Tiles and the model's list are matched by position, so both must keep
 * the same order. Resizing only moves tiles between columns.
 */
#include "dashboards/HomeDashboardView.h"

#include "dashboards/DashboardCharts.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardTile.h"
#include "dashboards/HomeDashboardModel.h"
#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSText.h"
#include "mainwindow/RuledItemRowDelegate.h"
#include "models/ItemRowsModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ItemRowsListView.h"
#include "shell/ScreenBackground.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{
constexpr int chartRowHeight = 40;
constexpr int minimumTileWidth = 210;

// 96 points at the default size, in proportion to the large-title text style.
int scaledCellHeight()
{
    const double base = 26; // the large title at the default text size
    // A large title of 32.5 points gives 96 * 32.5 / 26 = 120; at 26 points the result is 96.
    return int(std::lround(96 * QFontInfo(DSFont::style(DSTextStyle::largeTitle)).pointSizeF() / base));
}

// The tile grid's frame: a 1-point divider border in a rounded rectangle over the tiles.
class TileGrid : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dsDivider(palette()), 1));
        // The pen is centred on its path, so the half-unit inset keeps the whole stroke inside the
        // widget instead of clipping half of it.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};
} // namespace

// The grid's layout is built on m_tileGrid, so the header must go on declaring the grid before the
// layout.
HomeDashboardView::HomeDashboardView(AppServices& services, MainWindowState& state, QWidget* parent)
    : QScrollArea(parent)
    , m_model(new HomeDashboardModel(services, state, this))
    , m_tileGrid(new TileGrid)
    , m_tileLayout(new QGridLayout(m_tileGrid))
    , m_recentRows(new ItemRowsModel(services.context, services.calendar, services.now, this))
    , m_recent(new ItemRowsListView)
    , m_recentEmpty(new DSText(appText("Aucun équipement"), &DSFont::rowSubtitle, &dsInkSecondary))
{
    setObjectName(DashboardIds::home);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Keeps the viewport's width independent of the page's height: a bar that came and went could
    // change the tile column count, and with it the height again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* page = new QWidget;
    dsScreenBackground(page);
    followScreenBackground(page);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(18);
    stack->addWidget(new DSText(appText("Accueil"), &DSFont::screenTitle, &dsInk));

    m_tileLayout->setContentsMargins(1, 1, 1, 1);
    m_tileLayout->setSpacing(0);
    const int cellHeight = scaledCellHeight();
    for (const HomeDashboardModel::Tile& tile : m_model->tiles()) {
        auto* button = new DashboardTile(tile.label, tile.value, m_tileGrid);
        button->setObjectName(DashboardIds::tilePrefix + tile.key);
        button->setMinimumCellHeight(cellHeight);
        const DashboardSelection selection = tile.selection;
        connect(button, &QAbstractButton::clicked, this, [this, selection] { m_model->select(selection); });
        m_tiles.append(button);
    }
    stack->addWidget(m_tileGrid);

    auto* charts = new QGridLayout;
    charts->setHorizontalSpacing(8);
    charts->setVerticalSpacing(16);
    static const char* titles[] = { "État des garanties", "Équipements par catégorie", "Valeur par marque" };
    // The index picks both the title and the chart's Kind, so the titles must stay in the order of
    // that enum. Charts 0 and 1 share the first row; chart 2 spans both columns below.
    for (int i = 0; i < 3; ++i) {
        auto* chart = new DashboardChart(*m_model, DashboardChart::Kind(i), chartRowHeight);
        m_charts.append(chart);
        QWidget* content = chart;
        if (i == 0)
            content = new StatusChartPanel(chart);
        auto* card = new DashboardChartCard(appText(titles[i]), content);
        if (i < 2)
            charts->addWidget(card, 0, i);
        else
            charts->addWidget(card, 1, 0, 1, 2);
    }
    charts->setColumnStretch(0, 1);
    charts->setColumnStretch(1, 1);
    stack->addLayout(charts);

    auto* recentTitle = new DSSectionTitle(appText("Équipements récents"));
    recentTitle->setContentsMargins(0, 8, 0, 0);
    stack->addWidget(recentTitle);
    auto* recent = new QVBoxLayout;
    recent->setSpacing(0);
    recent->addWidget(new DSRule(false));
    m_recent->setObjectName(DashboardIds::recentList);
    m_recent->setModel(m_recentRows);
    m_recent->setItemDelegate(new RuledItemRowDelegate(14, 14, RuledItemRowDelegate::LastRow::ruled, m_recent));
    m_recent->setFrameShape(QFrame::NoFrame);
    m_recent->setSelectionMode(QAbstractItemView::NoSelection);
    m_recent->setFocusPolicy(Qt::NoFocus);
    m_recent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recent->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    recent->addWidget(m_recent);
    m_recentEmpty->setObjectName(DashboardIds::recentEmpty);
    m_recentEmpty->setAlignment(Qt::AlignCenter);
    m_recentEmpty->setContentsMargins(0, 28, 0, 28);
    recent->addWidget(m_recentEmpty);
    stack->addLayout(recent);
    stack->addStretch();
    setWidget(page);

    connect(m_model, &HomeDashboardModel::dataChanged, this, &HomeDashboardView::refreshFigures);
    connect(m_model, &HomeDashboardModel::selectionChanged, this, &HomeDashboardView::refreshSelection);
    // The model had its first figures before the signals were connected, so the first fill is
    // called by hand. m_tileColumns starts at 0, so this layoutTiles places the tiles whatever the
    // width.
    refreshFigures();
    refreshSelection();
    layoutTiles();
}

void HomeDashboardView::setParked(bool parked)
{
    m_model->setParked(parked);
    if (!parked)
        verticalScrollBar()->setValue(0);
}

void HomeDashboardView::refreshFigures()
{
    const auto& tiles = m_model->tiles();
    for (int i = 0; i < m_tiles.size() && i < tiles.size(); ++i)
        m_tiles[i]->setValue(tiles[i].value);
    // The rows must be in the model before the heights below are summed; with none the sum is 0
    // and the empty text shows instead.
    m_recentRows->setItems(m_model->recentItems());
    const bool empty = m_model->recentItems().isEmpty();
    m_recent->setVisible(!empty);
    m_recentEmpty->setVisible(empty);
    // Each row with a rule under it; the list never scrolls on its own.
    int height = 0;
    for (int row = 0; row < m_recentRows->rowCount(); ++row)
        height += m_recent->sizeHintForRow(row);
    m_recent->setFixedHeight(height);
}

// Marks the tile whose selection equals the window's. A selection that matches no tile leaves them
// all unmarked, as does no selection.
void HomeDashboardView::refreshSelection()
{
    const OptionalSelection selection = m_model->selection();
    const auto& tiles = m_model->tiles();
    for (int i = 0; i < m_tiles.size() && i < tiles.size(); ++i)
        m_tiles[i]->setSelected(selection && *selection == tiles[i].selection);
}

void HomeDashboardView::layoutTiles()
{
    // Takes off the page's side margins (20 + 20) and the grid's (1 + 1). A viewport of 900 leaves
    // 858, and 858 / 210 gives 4 columns, so tile 5 goes to row 1, column 1.
    const int available = std::max(minimumTileWidth, viewport()->width() - 40 - 2);
    const int columns = std::max(1, available / minimumTileWidth);
    if (columns == m_tileColumns)
        return;
    m_tileColumns = columns;
    // Taking a tile out of the layout does not delete it; all leave first so that no cell of the
    // old arrangement stays occupied.
    for (DashboardTile* tile : m_tiles)
        m_tileLayout->removeWidget(tile);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tileLayout->addWidget(m_tiles[i], i / columns, i % columns);
    // A grid keeps the columns it once had: those beyond the new count must give up their share.
    for (int c = 0; c < m_tileLayout->columnCount(); ++c)
        m_tileLayout->setColumnStretch(c, c < columns ? 1 : 0);
}

void HomeDashboardView::resizeEvent(QResizeEvent* event)
{
    // The viewport already has its new size when this event arrives, so layoutTiles reads the
    // current width.
    QScrollArea::resizeEvent(event);
    layoutTiles();
}
