// Draws one item row: category symbol, title with the extension shield, reminder, brand, tags,
// expiry and status badge.
#pragma once

#include <QStyledItemDelegate>

// Reads the roles of ItemListModel, so only the rows a view draws build their texts.
class ItemRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // "Extension" over the shield of an item with a paid extension.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};
