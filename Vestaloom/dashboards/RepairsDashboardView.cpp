/*
 * Shows the repair dashboard: a heading with a button for a new case, a row of status tiles and a
 * list of open cases. The constructor builds the widgets once, and refresh() later fills in texts
 * and rows from the model. A click in the list goes to the model as an identifier, and the
 * resulting selection comes back through chosenChanged. Tiles and counts follow the order of
 * allCases(), which refresh() relies on to match a label to its status.
 */
#include "dashboards/RepairsDashboardView.h"

#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/InsightListView.h"
#include "dashboards/RepairsDashboardModel.h"
#include "design/DSColor.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "format/Formatting.h"
#include "shell/AppStrings.h"
#include "shell/ScreenBackground.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// A state's tile: its name on two reserved lines above its count, on the band colour.
class StatusTile : public QWidget
{
public:
    explicit StatusTile(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    // Paints only the background; the labels are child widgets and draw themselves on top. The
    // colour is taken from the palette at each paint, so a palette change needs no extra handling.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without a pen the shape has no outline, only its fill.
        p.setPen(Qt::NoPen);
        p.setBrush(dsBand(palette()));
        p.drawRoundedRect(rect(), 6, 6);
    }
};
} // namespace

RepairsDashboardView::RepairsDashboardView(AppServices& services, MainWindowState& state, QWidget* parent)
    : QWidget(parent)
    , m_model(new RepairsDashboardModel(services, state, this))
    , m_subtitle(new DSText(QString(), &DSFont::rowSubtitle, &dsInkSecondary, this))
    , m_list(new InsightListView(
          [this](const std::optional<DashboardSlice>& row) {
              // The row identifier is the text form of the case's UUID, written by refresh(), and
              // is turned back into a UUID here. No row means that the selection is cleared.
              m_model->choose(row ? std::optional(QUuid::fromString(row->id)) : std::nullopt);
          },
          this))
{
    setObjectName(DashboardIds::repairs);
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 20, 10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new DSText(appText("Réparations"), &DSFont::screenTitle, &dsInk, this);
    title->setObjectName(DashboardIds::repairs + DashboardIds::screenTitle);
    titles->addWidget(title);
    m_subtitle->setObjectName(DashboardIds::repairs + DashboardIds::screenSubtitle);
    titles->addWidget(m_subtitle);
    // The titles take the spare width, which pushes the button to the right edge.
    header->addLayout(titles, 1);
    auto* add = new QPushButton(appText("Nouveau dossier"), this);
    DSSymbol::setButtonSymbol(add, QStringLiteral("plus"));
    add->setObjectName(DashboardIds::repairNew);
    connect(add, &QPushButton::clicked, m_model, &RepairsDashboardModel::startNewCase);
    header->addWidget(add, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* progress = new QWidget(this);
    auto* box = new QVBoxLayout(progress);
    box->setContentsMargins(16, 6, 16, 6);
    box->setSpacing(8);
    box->addWidget(new DSEyebrow(appText("Avancement"), DSEyebrow::Tone::muted, progress));
    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(0, 4, 0, 4);
    tiles->setSpacing(8);
    for (RepairCaseStatus status : allCases<RepairCaseStatus>()) {
        auto* tile = new StatusTile(progress);
        tile->setObjectName(DashboardIds::repairTilePrefix + rawValue(status));
        auto* inner = new QVBoxLayout(tile);
        inner->setContentsMargins(4, 8, 4, 8);
        inner->setSpacing(4);
        auto* name = new DSText(localizedName(status), &DSFont::rowSubtitle, &dsInkSecondary, tile);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setWordWrap(true);
        // Reserves two lines even for a short name, so that the counts of all tiles line up. With
        // a line spacing of 16 pixels, the label is 32 high.
        name->setFixedHeight(2 * QFontMetrics(DSFont::rowSubtitle()).lineSpacing());
        inner->addWidget(name);
        // Closed statuses get the secondary ink, so the figures of cases still in progress stand
        // out.
        auto* count = new DSText(QString(), &DSFont::figureLarge, isClosed(status) ? &dsInkSecondary : &dsInk, tile);
        count->setAlignment(Qt::AlignCenter);
        inner->addWidget(count);
        tile->setAccessibleName(localizedName(status));
        // Appended in the order of allCases(): position i here must belong to status i, as
        // refresh() pairs them by index.
        m_counts.append(count);
        // Equal stretch factors share the spare width evenly between the tiles.
        tiles->addWidget(tile, 1);
    }
    box->addLayout(tiles);
    layout->addWidget(progress);
    m_list->setObjectName(DashboardIds::repairList);
    layout->addWidget(m_list, 1);
    connect(m_model, &RepairsDashboardModel::changed, this, &RepairsDashboardView::refresh);
    // A new selection only moves the mark in the list; the rows and figures are not rebuilt.
    connect(m_model, &RepairsDashboardModel::chosenChanged, this, [this] {
        const auto id = m_model->chosen();
        m_list->showChosen(id ? std::optional(id->toString()) : std::nullopt);
    });
    // The model computed its figures in its own constructor, before the connection above existed,
    // so they are fetched here.
    refresh();
}

void RepairsDashboardView::refresh()
{
    m_subtitle->setText(m_model->subtitle());
    const auto& statuses = allCases<RepairCaseStatus>();
    for (int i = 0; i < m_counts.size(); ++i) {
        m_counts[i]->setText(Formatting::integer(m_model->count(statuses[i])));
        // The label's parent is its tile, which carries the status name for assistive
        // technologies. The count is set as its description, so name and figure are both found on
        // the tile.
        m_counts[i]->parentWidget()->setAccessibleDescription(m_counts[i]->text());
    }
    // The rows are built anew each time: the header, then either one note or one row for each open
    // case.
    QList<InsightRow> rows;
    InsightRow header;
    header.kind = InsightRow::Kind::header;
    header.title = appText("Dossiers ouverts");
    rows.append(header);
    if (m_model->openCases().isEmpty()) {
        InsightRow none;
        none.kind = InsightRow::Kind::note;
        none.title = appText("Aucun dossier en cours.");
        rows.append(none);
    }
    for (const RepairsDashboardModel::OpenCase& open : m_model->openCases()) {
        InsightRow row;
        row.marker = InsightRow::Marker::symbol;
        row.symbol = open.symbol;
        row.title = open.title;
        row.subtitle = open.subtitle;
        // This column holds the number of days open, already worded by the model, rather than a
        // date.
        row.trailingDate = open.days;
        // The identifier must use the same text form as the calls to showChosen(), or the selected
        // case would not be matched to its row.
        row.slice = DashboardSlice { open.id.toString(), open.title, {} };
        rows.append(row);
    }
    m_list->setRows(rows);
    // The selection is applied after setRows(), since it refers to the rows just given. A chosen
    // case that has since been closed has no row here.
    const auto id = m_model->chosen();
    m_list->showChosen(id ? std::optional(id->toString()) : std::nullopt);
}
