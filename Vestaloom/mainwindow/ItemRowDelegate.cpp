/*
 * Draws one row of the item list by hand: icon, title with an optional shield, up to four lines of
 * details, and the status badge at the right. The helpers above the class's methods work out where
 * things go from the row's rectangle and the model's data. paint and helpEvent both take the
 * shield's place from titleLineOf, so the tooltip answers exactly where the shield is drawn. Text
 * and icons take the highlight colour on a selected row, and their usual inks otherwise.
 */
#include "mainwindow/ItemRowDelegate.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "design/DSTag.h"
#include "model/WarrantyStatus.h"
#include "models/ItemListModel.h"
#include "shell/AppStrings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace
{
constexpr int rowHeight = 86;
constexpr int inset = 8;
constexpr int shieldGap = 6;

QString badgeText(const QModelIndex& index)
{
    return localizedName(WarrantyStatus(index.data(ItemListModel::StatusRole).toInt()));
}

QFont badgeFont()
{
    return DSFont::style(DSTextStyle::caption, QFont::Medium);
}

// The margins leave 78 of the row's 86 pixels in height. A row 400 wide at (0, 0) gives left 12,
// top 4 and width 376, with right() at 387.
QRect contentRect(const QStyleOptionViewItem& option)
{
    return option.rect.adjusted(12, 4, -12, -4);
}

QRect badgeRectOf(const QRect& r, const QModelIndex& index)
{
    // The 16 extra pixels are 8 on each side of the centred text. In the 400-wide row, a text 60
    // wide gives a badge 76 wide with its left at 387 - 76 = 311 and its top at 4 + (78 - 22) / 2
    // = 32.
    const int width = QFontMetrics(badgeFont()).horizontalAdvance(badgeText(index)) + 16;
    return { r.right() - width, r.top() + (r.height() - 22) / 2, width, 22 };
}

// The title as drawn (elided to leave room for the shield) and the shield's place, if any.
struct TitleLine {
    QString text;
    QRect textRect;
    QRect shield;
};

// The title gets what lies between the icon column and the badge. With the badge's left at 311, x
// is 12 + 28 + 12 = 52 and the width is 311 - 12 - 52 = 247. A shield of 14 pixels with its gap of
// 6 then leaves 227 for the text.
TitleLine titleLineOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QRect r = contentRect(option);
    const int x = r.left() + 28 + 12;
    const int width = badgeRectOf(r, index).left() - 12 - x;
    const QFontMetrics fm(DSFont::rowTitle());
    const int y = r.top() + inset / 2;
    const bool shield = index.data(ItemListModel::HasExtensionRole).toBool();
    const int shieldSize = fm.ascent();
    const int room = shield ? width - shieldSize - shieldGap : width;
    TitleLine line;
    // In a narrow column or beside a long badge the room can fall below zero; it is then taken as
    // 0.
    line.text = fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::max(0, room));
    line.textRect = QRect(x, y, width, fm.height());
    // Placed after the elided text and not at the end of the column, so the shield follows a short
    // title closely. Without an extension the rectangle stays null, which is what the callers
    // test.
    if (shield)
        line.shield = QRect(x + fm.horizontalAdvance(line.text) + shieldGap, y + (fm.height() - shieldSize) / 2,
            shieldSize, shieldSize);
    return line;
}
} // namespace

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // No width of its own: the list gives each row the viewport's width.
    Q_UNUSED(option)
    return { 0, rowHeight };
}

bool ItemRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        // The place is worked out again from the same option and index as in paint, since a
        // delegate keeps nothing for each row. Two pixels are added on each side to make the small
        // shield easier to hit; other events go to the base class.
        const QRect shield = titleLineOf(option, index).shield;
        if (!shield.isNull() && shield.adjusted(-2, -2, 2, 2).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), appText("Extension"), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row whose item was deleted draws nothing until its list is set again: no made-up badge.
    if (!index.data(ItemListModel::StatusRole).isValid())
        return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style is asked for the row's background and selection alone; text and icon are emptied
    // because they are drawn by hand below.
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = selected ? palette.color(QPalette::HighlightedText) : dsInk(palette);
    const QColor secondary = selected ? palette.color(QPalette::HighlightedText) : dsInkSecondary(palette);
    const QRect r = contentRect(option);

    // The view uses one painter for its rows, so the font, pen and antialiasing set here must be
    // undone by the restore at the end.
    painter->save();
    // Icon column, 28 wide.
    const QPixmap icon = DSSymbol::pixmap(
        index.data(ItemListModel::SymbolRole).toString(), 22, secondary, widget ? widget->devicePixelRatioF() : 1.0);
    // An icon 22 wide in a column of 28 leaves 3 on each side.
    painter->drawPixmap(QRect(r.left() + 3, r.top() + (r.height() - 22) / 2, 22, 22), icon);

    // Status badge at the trailing edge.
    const auto status = WarrantyStatus(index.data(ItemListModel::StatusRole).toInt());
    const QRect badgeRect = badgeRectOf(r, index);
    const DSTag::Tone tone = dsTone(status);
    QPainterPath capsule;
    capsule.addRoundedRect(badgeRect, 11, 11);
    painter->setRenderHint(QPainter::Antialiasing);
    // On a selected row the badge takes the quaternary fill and primary ink, as DSTag does.
    painter->fillPath(capsule,
        selected ? dsQuaternaryFill(palette) : dsWithOpacity(DSTag::washTint(tone, palette), DSTag::washOpacity));
    painter->setFont(badgeFont());
    painter->setPen(selected ? ink : DSTag::textColor(tone, palette));
    painter->drawText(badgeRect, Qt::AlignCenter, badgeText(index));

    // Details column.
    int x = r.left() + 28 + 12;
    // The same start and width as in titleLineOf: a change to one must be made in the other, or
    // the details no longer line up with the title.
    const int width = badgeRect.left() - 12 - x;
    const TitleLine title = titleLineOf(option, index);
    painter->setFont(DSFont::rowTitle());
    painter->setPen(ink);
    painter->drawText(title.textRect, Qt::AlignLeft | Qt::AlignVCenter, title.text);
    if (!title.shield.isNull())
        painter->drawPixmap(title.shield,
            DSSymbol::pixmap(QStringLiteral("shield"), title.shield.height(), secondary,
                widget ? widget->devicePixelRatioF() : 1.0));
    // bottom() is the last pixel row inside the rectangle, so 1 leads to the first row below it
    // and 2 is the gap. A title at y 8 and 20 high has its bottom at 27, and the details start at
    // 30.
    int y = title.textRect.bottom() + 1 + 2;
    // x and y are captured by reference: each call draws at the present place and moves y down by
    // the line's height plus 2, so the order of the calls is the order on screen.
    const auto line = [&](const QString& text, const QFont& font, const QColor& colour) {
        const QFontMetrics fm(font);
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(x, y, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(text, Qt::ElideRight, width));
        y += fm.height() + 2;
    };
    if (const QVariant alert = index.data(ItemListModel::AlertLabelRole); alert.isValid()) {
        const QFont font = DSFont::style(DSTextStyle::caption2);
        const int size = QFontMetrics(font).height();
        painter->drawPixmap(QRect(x, y, size, size),
            DSSymbol::pixmap(QStringLiteral("bell"), size, secondary, widget ? widget->devicePixelRatioF() : 1.0));
        // Moves the alert's text past the bell; x is put back afterwards so the next lines start
        // under the title again.
        x += size + 4;
        line(alert.toString(), font, secondary);
        x -= size + 4;
    }
    line(index.data(ItemListModel::BrandLineRole).toString(), DSFont::style(DSTextStyle::caption), secondary);
    // An invalid value means no tags: the line is skipped without using any height, and the expiry
    // line moves up.
    if (const QVariant tags = index.data(ItemListModel::TagsLineRole); tags.isValid())
        line(tags.toString(), DSFont::style(DSTextStyle::caption2), secondary);
    line(index.data(ItemListModel::ExpiryLineRole).toString(), DSFont::style(DSTextStyle::caption), ink);
    painter->restore();
}
