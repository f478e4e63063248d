#include "models/ItemRowsModel.h"

#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "persistence/ModelContext.h"

ItemRowsModel::ItemRowsModel(ModelContext* context, const Calendar& calendar, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_calendar(calendar)
{
}

void ItemRowsModel::setItems(const QList<WarrantyItem*>& items)
{
    beginResetModel();
    m_ids.clear();
    for (const WarrantyItem* item : items)
        m_ids.append(item->id());
    endResetModel();
}

int ItemRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

WarrantyItem* ItemRowsModel::find(const QUuid& id) const
{
    const auto found = m_context->fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return i.id() == id; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}

QVariant ItemRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == ItemListModel::IdRole)
        return m_ids.at(index.row());
    const WarrantyItem* item = find(m_ids.at(index.row()));
    return item ? ItemListModel::rowData(*item, role, m_calendar) : QVariant();
}
