#include "mainwindow/ItemRowDelegate.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "design/DSTag.h"
#include "model/WarrantyStatus.h"
#include "models/ItemListModel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int rowHeight = 86;
constexpr int inset = 8;
} // namespace

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // No width of its own: the list gives each row the viewport's width.
    Q_UNUSED(option)
    return { 0, rowHeight };
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = selected ? palette.color(QPalette::HighlightedText) : dsInk(palette);
    const QColor secondary = selected ? palette.color(QPalette::HighlightedText) : dsInkSecondary(palette);
    const QRect r = option.rect.adjusted(12, 4, -12, -4);

    painter->save();
    // Icon column, 28 wide.
    const QPixmap icon = DSSymbol::pixmap(
        index.data(ItemListModel::SymbolRole).toString(), 22, secondary, widget ? widget->devicePixelRatioF() : 1.0);
    painter->drawPixmap(QRect(r.left() + 3, r.top() + (r.height() - 22) / 2, 22, 22), icon);

    // Status badge at the trailing edge.
    const auto status = WarrantyStatus(index.data(ItemListModel::StatusRole).toInt());
    const QString badge = localizedName(status);
    const QFont badgeFont = DSFont::style(DSTextStyle::caption, QFont::Medium);
    const QFontMetrics bm(badgeFont);
    const int badgeWidth = bm.horizontalAdvance(badge) + 16;
    const QRect badgeRect(r.right() - badgeWidth, r.top() + (r.height() - 22) / 2, badgeWidth, 22);
    const DSTag::Tone tone = dsTone(status);
    QPainterPath capsule;
    capsule.addRoundedRect(badgeRect, 11, 11);
    painter->setRenderHint(QPainter::Antialiasing);
    // On a selected row the badge takes the quaternary fill and primary ink, as DSTag does.
    painter->fillPath(capsule,
        selected ? dsQuaternaryFill(palette) : dsWithOpacity(DSTag::washTint(tone, palette), DSTag::washOpacity));
    painter->setFont(badgeFont);
    painter->setPen(selected ? ink : DSTag::textColor(tone, palette));
    painter->drawText(badgeRect, Qt::AlignCenter, badge);

    // Details column.
    int x = r.left() + 28 + 12;
    const int width = badgeRect.left() - 12 - x;
    int y = r.top() + inset / 2;
    const auto line = [&](const QString& text, const QFont& font, const QColor& colour) {
        const QFontMetrics fm(font);
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(x, y, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(text, Qt::ElideRight, width));
        y += fm.height() + 2;
    };
    QFont title = DSFont::rowTitle();
    line(index.data(Qt::DisplayRole).toString(), title, ink);
    if (const QVariant alert = index.data(ItemListModel::AlertLabelRole); alert.isValid()) {
        const QFont font = DSFont::style(DSTextStyle::caption2);
        const int size = QFontMetrics(font).height();
        painter->drawPixmap(QRect(x, y, size, size),
            DSSymbol::pixmap(QStringLiteral("bell"), size, secondary, widget ? widget->devicePixelRatioF() : 1.0));
        x += size + 4;
        line(alert.toString(), font, secondary);
        x -= size + 4;
    }
    line(index.data(ItemListModel::BrandLineRole).toString(), DSFont::style(DSTextStyle::caption), secondary);
    if (const QVariant tags = index.data(ItemListModel::TagsLineRole); tags.isValid())
        line(tags.toString(), DSFont::style(DSTextStyle::caption2), secondary);
    line(index.data(ItemListModel::ExpiryLineRole).toString(), DSFont::style(DSTextStyle::caption), ink);
    painter->restore();
}
