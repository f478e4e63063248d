/*
 * Shows insight rows in a list, paints them and reports which slice is chosen. The view owns the
 * single row list, while the model and the delegate hold pointers to it and read it at each call,
 * so the list is replaced only inside the model's reset. The delegate takes its sizes and texts
 * straight from the rows; the model supplies the count, the flags and the accessible text. A
 * selection by the user ends in m_onChoose, and m_updating marks the changes made by setRows and
 * showChosen so that they are not reported.
 */
#include "dashboards/InsightListView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <optional>

namespace
{
constexpr int rowRole = Qt::UserRole + 1;

// For the tone none the result is transparent, so a dot or bar with no tone shows nothing but
// still keeps its space and the titles stay aligned.
QColor toneColor(InsightRow::Tone tone, const QPalette& pal)
{
    switch (tone) {
    case InsightRow::Tone::critical:
        return dsColor(InsightSeverity::critical, pal);
    case InsightRow::Tone::warning:
        return dsColor(InsightSeverity::warning, pal);
    case InsightRow::Tone::informational:
        return dsColor(InsightSeverity::informational, pal);
    case InsightRow::Tone::muted:
        return dsWithOpacity(dsInkSecondary(pal), 0.3);
    case InsightRow::Tone::none:
        break;
    }
    return Qt::transparent;
}

class InsightDelegate : public QStyledItemDelegate
{
public:
    InsightDelegate(const QList<InsightRow>* rows, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_rows(rows)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const InsightRow& row = m_rows->at(index.row());
        // At least 200, so a note has 200 - 32 = 168 to wrap in even when the view gives no width;
        // the 32 is paint's 16 on each side.
        const int width = std::max(200, option.rect.width());
        // A long timeline asks for every row's height at each layout: the font heights are read
        // once per view font, not once per row.
        if (!m_heightsFont || option.font != *m_heightsFont) {
            m_heightsFont = option.font;
            // The 18 is the 10 that paint leaves above the header's text and 8 below it.
            m_header = QFontMetrics(DSFont::eyebrow()).height() + 18;
            m_title = QFontMetrics(DSFont::body()).height();
            m_subtitle = QFontMetrics(DSFont::rowSubtitle()).height();
        }
        switch (row.kind) {
        case InsightRow::Kind::header:
            return { width, m_header };
        case InsightRow::Kind::note: {
            // The 10000 only has to exceed the height of the wrapped text; the 14 added is the 7
            // paint leaves above and below.
            const QRect text = QFontMetrics(DSFont::rowSubtitle())
                                   .boundingRect(QRect(0, 0, width - 32, 10000), Qt::TextWordWrap, row.title);
            return { width, text.height() + 14 };
        }
        case InsightRow::Kind::row:
            break;
        }
        const int lines = row.subtitle.isEmpty() ? m_title : m_title + 2 + m_subtitle;
        // With a title of 16 and a subtitle of 13 the row is 16 + 2 + 13 + 16 = 47 high; with a
        // bar and no subtitle the bar's 26 wins, giving 42.
        return { width, std::max(lines, row.marker == InsightRow::Marker::bar ? 26 : 0) + 16 };
    }

    // The spacings used here must match those in sizeHint, or texts are cut off or float in their
    // row. Each early return needs its own restore to balance the save.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const InsightRow& row = m_rows->at(index.row());
        const QPalette& pal = option.palette;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRect r = option.rect.adjusted(16, 0, -16, 0);
        const bool selected = option.state & QStyle::State_Selected;
        if (row.kind == InsightRow::Kind::header) {
            p->setFont(DSFont::eyebrow());
            p->setPen(dsInkSecondary(pal));
            p->drawText(r.adjusted(0, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, row.title);
            p->restore();
            return;
        }
        if (row.kind == InsightRow::Kind::note) {
            p->setFont(DSFont::rowSubtitle());
            p->setPen(dsInkSecondary(pal));
            p->drawText(r.adjusted(0, 7, 0, -7), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row.title);
            p->restore();
            return;
        }
        // Uses the full row, not r, so the tint extends 10 past the content on each side. Headers
        // and notes have returned by now.
        if (selected) {
            p->setPen(Qt::NoPen);
            p->setBrush(dsSelection(pal));
            p->drawRoundedRect(option.rect.adjusted(6, 1, -6, -1), 6, 6);
        }
        const QColor ink = selected ? dsOnAccent(pal) : dsInk(pal);
        const QColor secondary = selected ? dsOnAccent(pal) : dsInkSecondary(pal);
        // x is the left edge of what is still to draw; a marker moves it by its own width and a
        // gap of 14. With the row at 0 it starts at 16, and a dot takes it to 39.
        int x = r.left();
        if (row.marker == InsightRow::Marker::dot) {
            p->setPen(Qt::NoPen);
            p->setBrush(toneColor(row.tone, pal));
            p->drawEllipse(QRectF(x, r.center().y() - 4.5, 9, 9));
            x += 9 + 14;
        } else if (row.marker == InsightRow::Marker::bar) {
            p->fillRect(QRect(x, r.center().y() - 13, 3, 26), toneColor(row.tone, pal));
            x += 3 + 14;
        } else if (row.marker == InsightRow::Marker::symbol) {
            const int size = 18;
            p->drawPixmap(QRect(x + (24 - size) / 2, r.center().y() - size / 2, size, size),
                DSSymbol::pixmap(row.symbol, size, secondary, p->device()->devicePixelRatioF()));
            x += 24 + 14;
        }
        if (!row.leading.isEmpty()) {
            p->setFont(DSFont::figureSmall());
            p->setPen(ink);
            p->drawText(QRect(x, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, row.leading);
        }
        // The trailing texts, right to left: date, amount, figure.
        int right = r.right();
        // right is the edge still free. From 583, a date 60 wide moves it to 583 - 74 = 509 and an
        // amount 50 wide to 445; an empty text moves nothing, so the next one takes its place. The
        // w + 1 makes the rectangle end exactly on right, as a QRect's right edge is left + width
        // - 1.
        const auto trailing = [&](const QString& text, const QFont& font, const QColor& colour) {
            if (text.isEmpty())
                return;
            p->setFont(font);
            p->setPen(colour);
            const int w = QFontMetrics(font).horizontalAdvance(text);
            p->drawText(QRect(right - w, r.top(), w + 1, r.height()), Qt::AlignRight | Qt::AlignVCenter, text);
            right -= w + 14;
        };
        trailing(row.trailingDate, DSFont::numericCaption(), secondary);
        trailing(row.trailingAmount, DSFont::numericCaption(), secondary);
        trailing(row.trailingFigure, DSFont::figureSmall(), row.trailingSecondary ? secondary : ink);
        if (!row.title.isEmpty()) {
            const QFontMetrics titleMetrics(DSFont::body());
            const QFontMetrics subtitleMetrics(DSFont::rowSubtitle());
            // The title comes after the trailing texts because it gets only the width they leave:
            // with x at 39 and right at 445 that is 406. When they leave none it is 0 rather than
            // negative.
            const int textWidth = std::max(0, right - x);
            const int height
                = row.subtitle.isEmpty() ? titleMetrics.height() : titleMetrics.height() + 2 + subtitleMetrics.height();
            int y = r.center().y() - height / 2;
            p->setFont(DSFont::body());
            p->setPen(ink);
            p->drawText(QRect(x, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                titleMetrics.elidedText(row.title, Qt::ElideRight, textWidth));
            if (!row.subtitle.isEmpty()) {
                y += titleMetrics.height() + 2;
                p->setFont(DSFont::rowSubtitle());
                p->setPen(secondary);
                p->drawText(QRect(x, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    subtitleMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth));
            }
        }
        p->restore();
    }

private:
    const QList<InsightRow>* m_rows;
    mutable std::optional<QFont> m_heightsFont;
    mutable int m_header = 0;
    mutable int m_title = 0;
    mutable int m_subtitle = 0;
};
} // namespace

// The rows as they are: an index reads its row, and the accessible text is only put together
// when asked for.
class InsightRowsModel : public QAbstractListModel
{
public:
    InsightRowsModel(const QList<InsightRow>* rows, QObject* parent)
        : QAbstractListModel(parent)
        , m_rows(rows)
    {
    }

    void reset(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows->size()); }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return m_rows->at(index.row()).kind == InsightRow::Kind::row ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                                     : Qt::ItemIsEnabled;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        const InsightRow& row = m_rows->at(index.row());
        // The accessible text of the row: its texts run together.
        QStringList parts;
        for (const QString* text :
            { &row.leading, &row.title, &row.subtitle, &row.trailingFigure, &row.trailingAmount, &row.trailingDate })
            if (!text->isEmpty())
                parts.append(*text);
        return parts.join(QStringLiteral(", "));
    }

private:
    const QList<InsightRow>* m_rows;
};

// The model receives the address of m_rows before that list is constructed, so its constructor may
// only store the pointer.
InsightListView::InsightListView(std::function<void(const std::optional<DashboardSlice>&)> onChoose, QWidget* parent)
    : QListView(parent)
    , m_model(new InsightRowsModel(&m_rows, this))
    , m_onChoose(std::move(onChoose))
{
    setModel(m_model);
    setItemDelegate(new InsightDelegate(&m_rows, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dsSelectionTint(this);
    // setModel replaces the selection model, so this connection must follow it. A cleared
    // selection and a row without a slice both hand over an empty optional.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_updating || !m_onChoose)
            return;
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        m_onChoose(chosen.isEmpty() ? std::nullopt : m_rows.at(chosen.first().row()).slice);
    });
}

void InsightListView::setRows(const QList<InsightRow>& rows)
{
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    // The id is copied out before the rows are replaced, since neither the index nor the old row
    // outlives the reset. With b chosen at row 2, new rows that hold b at row 0 select row 0.
    const std::optional<QString> chosenId = chosen.isEmpty() || !m_rows.at(chosen.first().row()).slice
        ? std::nullopt
        : std::optional(m_rows.at(chosen.first().row()).slice->id);
    m_updating = true;
    m_model->reset([&] { m_rows = rows; });
    // Lowered before showChosen, which raises and lowers the flag itself and does not nest.
    m_updating = false;
    showChosen(chosenId);
}

void InsightListView::showChosen(const std::optional<QString>& sliceId)
{
    m_updating = true;
    // Cleared first, so an id that no row has leaves nothing selected; with duplicates the first
    // row wins.
    selectionModel()->clearSelection();
    if (sliceId)
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].kind == InsightRow::Kind::row && m_rows[i].slice && m_rows[i].slice->id == *sliceId) {
                selectionModel()->select(m_model->index(i, 0), QItemSelectionModel::ClearAndSelect);
                break;
            }
    m_updating = false;
}

int InsightListView::rowOf(const QString& text) const
{
    // Headers and notes are searched too. An empty text can match an empty title, but not an empty
    // leading figure.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].title == text || (!m_rows[i].leading.isEmpty() && m_rows[i].leading == text))
            return i;
    return -1;
}
