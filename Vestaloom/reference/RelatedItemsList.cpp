/*
 * Shows the items of a record as a list at full height, without scroll bars, and leads a click to
 * the item's page. The contents are settled in the constructor: one sorted list fills both m_ids
 * and the model, so shownIds() matches the rows. With no items only the text is built, and list()
 * stays null.
 */
#include "reference/RelatedItemsList.h"

#include "analytics/WarrantyItemOrdering.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSText.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/RuledItemRowDelegate.h"
#include "model/WarrantyItem.h"
#include "models/ItemRowsModel.h"
#include "reference/ReferenceIdentifiers.h"
#include "shell/AppServices.h"

#include <QListView>
#include <QVBoxLayout>

RelatedItemsList::RelatedItemsList(
    AppServices& services, QList<WarrantyItem*> items, const QString& emptyText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(ReferenceIds::relatedItems);
    // As high as its rows: the list view inside would otherwise claim a share of a tall page's
    // free height and float the rows down, away from what they belong to.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 24);
    if (items.isEmpty()) {
        layout->addWidget(new DSText(emptyText, &DSFont::body, &dsInkSecondary, this));
        return;
    }
    WarrantyItemOrdering::sort(items, WarrantyItemOrdering::ItemOrder::expiration, services.calendar);
    for (const WarrantyItem* item : items)
        m_ids.append(item->id());
    auto* model = new ItemRowsModel(services.context, services.calendar, services.now, this);
    model->setItems(items);
    m_list = new QListView(this);
    m_list->setModel(model);
    m_list->setItemDelegate(new RuledItemRowDelegate(0, 0, RuledItemRowDelegate::LastRow::bare, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Needs the model and the delegate in place, since the hint of row 0 is asked from them. All
    // rows count as equally high: 4 rows of 44 pixels give 4 * 44 + 2 = 178.
    m_list->setFixedHeight(int(items.size()) * m_list->sizeHintForRow(0) + 2);
    layout->addWidget(m_list);
    // Clicks are reported even though selection is off. The signal goes out first; then the
    // nearest DetailColumn above is looked up at click time, so the list may be placed after it is
    // built. Outside such a column only the signal remains.
    connect(m_list, &QListView::clicked, this, [this, model](const QModelIndex& index) {
        const QUuid id = model->idAt(index.row());
        emit itemActivated(id);
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* column = qobject_cast<DetailColumn*>(w)) {
                column->pushItem(id);
                return;
            }
    });
}

QList<QUuid> RelatedItemsList::shownIds() const
{
    return m_ids;
}
