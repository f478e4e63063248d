/*
 * Serves a fixed list of held item objects as rows that answer the item list's roles. setItems
 * replaces the list; after that, each save or object change notice goes through apply, which swaps
 * or clears the held pointer of the row it names and signals that row alone. The lookup from id to
 * row is built at most once per list, by the first notice about an item or by ids(), and then also
 * answers idAt for rows whose object is gone.
 */
#include "models/ItemRowsModel.h"

#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"

ItemRowsModel::ItemRowsModel(
    ModelContext* context, const Calendar& calendar, std::function<QDateTime()> now, QObject* parent)
    : QAbstractListModel(parent)
    , m_calendar(calendar)
    , m_now(std::move(now))
{
    connect(context, &ModelContext::didSave, this, &ItemRowsModel::apply);
    connect(context, &ModelContext::objectsDidChange, this, &ItemRowsModel::apply);
}

void ItemRowsModel::setItems(const QList<WarrantyItem*>& items)
{
    // The same rows in the same order, as after a change that moved none of them: their values
    // are read again, without making every row anew.
    if (!items.isEmpty() && items == m_items) {
        emit dataChanged(index(0), index(int(items.size()) - 1));
        return;
    }
    beginResetModel();
    m_ids.clear();
    m_rowOf.clear();
    // The lookup is only dropped here; indexRows builds it again from the new list when something
    // needs it.
    m_rowsIndexed = false;
    m_items = items;
    endResetModel();
}

void ItemRowsModel::apply(const ChangeNotice& notice)
{
    const EntityDescriptor* items = &WarrantyItem::descriptor();
    for (const ChangeNotice::Entry& e : notice.entries) {
        if (e.entity != items)
            continue;
        // The lookup has to exist before a pointer is cleared, because indexRows reads the id of
        // every held item and would meet a null otherwise.
        indexRows();
        const auto row = m_rowOf.constFind(e.id);
        if (row == m_rowOf.cend())
            continue;
        // A rolled-back deletion sends the object back as inserted.
        m_items[*row] = e.kind == ChangeNotice::Kind::Deleted ? nullptr : static_cast<WarrantyItem*>(e.object);
        emit dataChanged(index(*row), index(*row));
    }
}

void ItemRowsModel::indexRows() const
{
    if (m_rowsIndexed)
        return;
    m_ids.reserve(m_items.size());
    m_rowOf.reserve(m_items.size());
    for (const WarrantyItem* item : m_items) {
        m_rowOf.insert(item->id(), int(m_ids.size()));
        m_ids.append(item->id());
    }
    m_rowsIndexed = true;
}

QUuid ItemRowsModel::idAt(int row) const
{
    if (m_rowsIndexed)
        return m_ids.value(row);
    // Without the lookup, apply has cleared no row yet, so the item itself can give its id; a row
    // out of range gives a null id.
    const WarrantyItem* item = m_items.value(row);
    return item ? item->id() : QUuid();
}

const QList<QUuid>& ItemRowsModel::ids() const
{
    indexRows();
    return m_ids;
}

int ItemRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ItemRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Answered before the null check below, so that a deleted item's row still gives its id.
    if (role == ItemListModel::IdRole)
        return idAt(index.row());
    const WarrantyItem* item = m_items.at(index.row());
    if (!item)
        return {};
    if (role == ItemListModel::StatusRole)
        return int(item->status(m_now(), m_calendar));
    return ItemListModel::rowData(*item, role, m_calendar);
}
