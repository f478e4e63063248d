/*
 * Wraps the plain item row in extra room and a one-pixel divider. The base class paints and
 * answers help events within the reduced rectangle from rowOption(), while sizeHint() adds the
 * same amount back.
 */
#include "mainwindow/RuledItemRowDelegate.h"

#include "design/DSColor.h"

#include <QPainter>

RuledItemRowDelegate::RuledItemRowDelegate(int above, int below, LastRow last, QObject* parent)
    : ItemRowDelegate(parent)
    , m_above(above)
    , m_below(below)
    , m_last(last)
{
}

QStyleOptionViewItem RuledItemRowDelegate::rowOption(const QStyleOptionViewItem& option) const
{
    QStyleOptionViewItem row = option;
    // The extra 1 is the divider's line: a 50-pixel row with 6 above and 4 below leaves 39 for the
    // content. sizeHint() must add the same sum.
    row.rect = option.rect.adjusted(0, m_above, 0, -(m_below + 1));
    return row;
}

void RuledItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    ItemRowDelegate::paint(painter, rowOption(option), index);
    if (m_last == LastRow::bare && index.row() == index.model()->rowCount(index.parent()) - 1)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    // QRect::bottom() is the last pixel row inside the rectangle, so the line stays within this
    // row.
    painter->fillRect(
        QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), dsDivider(option.palette));
    painter->restore();
}

QSize RuledItemRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return ItemRowDelegate::sizeHint(option, index) + QSize(0, m_above + m_below + 1);
}

bool RuledItemRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return ItemRowDelegate::helpEvent(event, view, rowOption(option), index);
}
