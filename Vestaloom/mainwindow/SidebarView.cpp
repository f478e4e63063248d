/*
 * Shows the sidebar model as a flat, permanently open tree and keeps its selection and the
 * window's destination in step, both ways. A row chosen by the user goes through currentChanged to
 * setDestination; a destination changed elsewhere comes back through showDestination(), which
 * selects the matching row with the selection model's signals blocked. The window state is the
 * authority: if it does not take the new destination, the selection returns to the old row. A
 * private delegate draws section headers and destination rows.
 */
#include "mainwindow/SidebarView.h"

#include "design/DSColor.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "format/Formatting.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

namespace
{
// Section headers as eyebrows; rows as symbol, title and trailing count.
class SidebarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The section role picks the height here and the drawing in paint(), so headers and rows
        // have to be told apart the same way in both.
        const bool section = index.data(SidebarModel::SectionRole).toBool();
        return { option.rect.width(), section ? 30 : 28 };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        painter->save();
        if (index.data(SidebarModel::SectionRole).toBool()) {
            // The muted eyebrow: its title as it is, in the secondary ink.
            painter->setFont(DSFont::eyebrow());
            painter->setPen(DSEyebrow::ink(DSEyebrow::Tone::muted, palette));
            painter->drawText(
                option.rect.adjusted(12, 8, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
            painter->restore();
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(dsSelection(palette));
            painter->drawRoundedRect(option.rect.adjusted(4, 1, -4, -1), 6, 6);
        }
        const QRect r = option.rect.adjusted(12, 0, -12, 0);
        const QColor iconColour = dsSidebarIconColor(selected, palette);
        // Half of the 16-pixel symbol lies above the row's centre. The pixmap is requested at the
        // view's pixel ratio, or 1 when the option carries no widget.
        painter->drawPixmap(QRect(r.left(), r.center().y() - 8, 16, 16),
            DSSymbol::pixmap(index.data(SidebarModel::SymbolRole).toString(), 16, iconColour,
                option.widget ? option.widget->devicePixelRatioF() : 1.0));
        int right = r.right();
        // An invalid value means the row has no count; a valid 0 is still drawn.
        if (const QVariant count = index.data(SidebarModel::CountRole); count.isValid()) {
            const QString text = Formatting::integer(count.toLongLong());
            painter->setFont(DSFont::numericCaption());
            painter->setPen(dsInkSecondary(palette));
            // Measured after the caption font is set on the painter, otherwise the width would
            // belong to another font.
            const int width = QFontMetrics(painter->font()).horizontalAdvance(text);
            painter->drawText(
                QRect(right - width, r.top(), width, r.height()), Qt::AlignRight | Qt::AlignVCenter, text);
            // Reserves the count and an 8-pixel gap. In a 200-pixel row starting at 0, the content
            // runs from 12 to 187; a count 20 wide moves the title's limit to 159.
            right -= width + 8;
        }
        painter->setFont(DSFont::sidebarItem());
        painter->setPen(dsInk(palette));
        // 24 is the symbol's 16 pixels plus a gap of 8. With the limit of 159 above, the title
        // starts at 36 and has 123 pixels before it is elided.
        const QRect titleRect(r.left() + 24, r.top(), right - r.left() - 24, r.height());
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter->font()).elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));
        painter->restore();
    }
};
} // namespace

SidebarView::SidebarView(MainWindowModel& window, QWidget* parent)
    : QTreeView(parent)
    , m_window(window)
    , m_model(new SidebarModel(window, this))
{
    setObjectName(MainWindowIds::sidebar);
    setAccessibleName(QStringLiteral("Garanties"));
    setModel(m_model);
    setItemDelegate(new SidebarDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The user can neither open nor close sections, so the code has to expand them, here and after
    // each insertion.
    setItemsExpandable(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    dsSelectionTint(this);
    expandAll();
    // New sections arrive collapsed, and the destination's row may be among the new ones, hence
    // both steps.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        expandAll();
        showDestination();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &SidebarView::showDestination);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Rows without a destination, when they become current, leave the window's destination as
        // it is.
        if (const auto destination = SidebarModel::destinationAt(current)) {
            m_window.state().setDestination(*destination);
            // A change held back (an editor's input awaits an answer) leaves the row it came from
            // selected, once the view is done with the click.
            if (m_window.state().destination() != destination)
                QTimer::singleShot(0, this, &SidebarView::showDestination);
        }
    });
    connect(&window.state(), &MainWindowState::destinationChanged, this, &SidebarView::showDestination);
    showDestination();
}

void SidebarView::showDestination()
{
    // Programmatic selection: only the user's choices set the destination.
    const QSignalBlocker blocker(selectionModel());
    const auto& destination = m_window.state().destination();
    // No destination, or one the model has no row for, gives an invalid index and clears the
    // selection.
    const QModelIndex index = destination ? m_model->indexOf(*destination) : QModelIndex();
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
    // With its signals blocked the selection model does not tell the view of the change, so the
    // repaint is requested by hand.
    viewport()->update();
}

QModelIndex SidebarView::rowOf(const QString& identifier) const
{
    // Searches below the top level too, since destination rows sit under their sections, and stops
    // at the first match.
    const auto matches = m_model->match(
        m_model->index(0, 0), SidebarModel::IdentifierRole, identifier, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return matches.isEmpty() ? QModelIndex() : matches.first();
}
