// An item row with room above and below it and a divider under it: the lists of rows that sit
// in a page rather than in a column of their own (recent items, points of attention, the items
// of a reference record).
#pragma once

#include "mainwindow/ItemRowDelegate.h"

class RuledItemRowDelegate : public ItemRowDelegate
{
    Q_OBJECT
public:
    enum class LastRow { ruled, bare };
    // above, below: the room around the row, in points; the divider comes after `below`, under
    // every row or under all but the last.
    RuledItemRowDelegate(int above, int below, LastRow last, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QStyleOptionViewItem rowOption(const QStyleOptionViewItem& option) const;

    int m_above;
    int m_below;
    LastRow m_last;
};
