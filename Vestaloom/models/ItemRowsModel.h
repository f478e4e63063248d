// A fixed list of item rows (the items of a brand, a buyer, a tag or a dashboard row).
#pragma once

#include "calendar/Calendar.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUuid>

class ModelContext;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Rows by id; an item deleted meanwhile draws nothing until the list is set again. The same
// roles as the item list (ItemListModel::Role).
class ItemRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    ItemRowsModel(ModelContext* context, const Calendar& calendar, QObject* parent = nullptr);

    void setItems(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QUuid idAt(int row) const { return m_ids.value(row); }

private:
    VestaloomSchemaV5::WarrantyItem* find(const QUuid& id) const;

    ModelContext* m_context;
    Calendar m_calendar;
    QList<QUuid> m_ids;
};
