#include "shell/ItemRowsListView.h"

#include <QAccessible>

ItemRowsListView::ItemRowsListView(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
}

void ItemRowsListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // One row: the item view repaints it alone.
    if (topLeft == bottomRight) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A range: the item view would ask each row of it for its place, the viewport is redrawn instead.
    viewport()->update();
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}
