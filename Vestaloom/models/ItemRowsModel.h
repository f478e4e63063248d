// A fixed list of item rows (the items of a brand, a buyer, a tag or a dashboard row).
#pragma once

#include "calendar/Calendar.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>

class ModelContext;
struct ChangeNotice;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Rows by id; an item deleted meanwhile draws nothing until the list is set again. The same
// roles as the item list (ItemListModel::Role); statuses are read at `now`, the services' clock,
// so a pinned date gives the same badges as the item list.
class ItemRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    ItemRowsModel(
        ModelContext* context, const Calendar& calendar, std::function<QDateTime()> now, QObject* parent = nullptr);

    void setItems(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QUuid idAt(int row) const;
    const QList<QUuid>& ids() const;

private:
    void apply(const ChangeNotice& notice);

    Calendar m_calendar;
    std::function<QDateTime()> m_now;
    // The rows' ids and rows by id, read from the items when first asked for (a long list shown
    // and left without a change never pays for them), and kept from then on: a deleted item's
    // row keeps its id.
    void indexRows() const;
    mutable QList<QUuid> m_ids;
    mutable QHash<QUuid, int> m_rowOf;
    mutable bool m_rowsIndexed = false;
    // Held objects, not fetched per paint: a row of a 100,000-item store would otherwise scan the
    // whole context each time it is drawn. Null once the item is deleted.
    QList<VestaloomSchemaV5::WarrantyItem*> m_items;
};
