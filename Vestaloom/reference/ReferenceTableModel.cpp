#include "reference/ReferenceTableModel.h"

#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "text/TextKit.h"

#include <algorithm>
#include <numeric>

ReferenceTableModel::ReferenceTableModel(AppServices& services, ReferenceTableSpec spec, QObject* parent)
    : QAbstractTableModel(parent)
    , m_services(services)
    , m_spec(std::move(spec))
    , m_collator(referenceCollator())
    , m_order(m_spec.initialOrder)
{
    if (ModelContext* context = m_services.context) {
        connect(context, &ModelContext::didSave, this, &ReferenceTableModel::noticeArrived);
        connect(context, &ModelContext::objectsDidChange, this, &ReferenceTableModel::noticeArrived);
    }
    readRows();
    sortRows();
    filterRows();
}

int ReferenceTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_displayed.size());
}

int ReferenceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_spec.columns.size());
}

QVariant ReferenceTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ReferenceColumn& column = m_spec.columns.at(index.column());
    if (role == Qt::TextAlignmentRole && column.fixedWidth > 0)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return column.cell ? column.cell(*recordAt(index.row()), role, m_services) : QVariant();
}

QVariant ReferenceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_spec.columns.at(section).header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

PersistentModel* ReferenceTableModel::recordAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(m_displayed[size_t(row)])].record : nullptr;
}

QUuid ReferenceTableModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(m_displayed[size_t(row)])].id : QUuid();
}

int ReferenceTableModel::rowOf(const QUuid& id) const
{
    for (size_t i = 0; i < m_displayed.size(); ++i)
        if (m_rows[size_t(m_displayed[i])].id == id)
            return int(i);
    return -1;
}

void ReferenceTableModel::setSearch(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    replaceDisplayed([this] { filterRows(); });
    emit searchChanged(m_search);
}

void ReferenceTableModel::setOrder(const QList<ReferenceSortOrder>& order)
{
    if (order == m_order)
        return;
    m_order = order;
    replaceDisplayed([this] {
        sortRows();
        filterRows();
    });
    emit orderChanged();
}

void ReferenceTableModel::clickColumn(int column)
{
    if (column < 0 || column >= columnCount() || m_spec.columns.at(column).sort == ReferenceColumn::Sort::none)
        return;
    QList<ReferenceSortOrder> order = m_order;
    if (!order.isEmpty() && order.first().column == column) {
        order.first().ascending = !order.first().ascending;
    } else {
        order.removeIf([column](const ReferenceSortOrder& o) { return o.column == column; });
        order.prepend({ column, true });
    }
    setOrder(order);
}

void ReferenceTableModel::reload()
{
    replaceDisplayed([this] {
        readRows();
        sortRows();
        filterRows();
    });
}

void ReferenceTableModel::readRows()
{
    m_rows.clear();
    m_keyed.assign(size_t(m_spec.columns.size()), false);
    m_ranks.assign(size_t(m_spec.columns.size()), {});
    if (!m_services.context || !m_spec.fetch)
        return;
    const QList<PersistentModel*> records = m_spec.fetch(*m_services.context);
    m_rows.resize(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        Row& row = m_rows[size_t(i)];
        row.record = records.at(i);
        row.id = m_spec.id(*row.record);
        foldRow(row);
    }
}

void ReferenceTableModel::foldRow(Row& row) const
{
    row.folded.clear();
    for (const QString& text : m_spec.searchTexts(*row.record))
        row.folded.push_back(TextKit::foldCase(text));
}

void ReferenceTableModel::ensureKeys(int column)
{
    if (m_keyed[size_t(column)])
        return;
    const ReferenceColumn& c = m_spec.columns.at(column);
    std::vector<ReferenceSortKey> keys;
    keys.reserve(m_rows.size());
    for (const Row& row : m_rows)
        keys.push_back(c.sort == ReferenceColumn::Sort::text
                ? ReferenceSortKey::ofText(c.sortText(*row.record), m_collator)
                : ReferenceSortKey::ofNumber(c.sortNumber ? c.sortNumber(*row.record) : 0));
    // Keys are compared once, here: every later sort by this column compares ranks.
    std::vector<int> byKey(m_rows.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<int>& ranks = m_ranks[size_t(column)];
    ranks.assign(m_rows.size(), 0);
    for (size_t i = 1; i < byKey.size(); ++i) {
        const bool tie = keys[size_t(byKey[i - 1])].compare(keys[size_t(byKey[i])]) == 0;
        ranks[size_t(byKey[i])] = ranks[size_t(byKey[i - 1])] + (tie ? 0 : 1);
    }
    m_keyed[size_t(column)] = true;
}

void ReferenceTableModel::sortRows()
{
    QList<ReferenceSortOrder> order = m_order;
    for (const ReferenceSortOrder& o : m_spec.initialOrder)
        if (std::none_of(order.begin(), order.end(), [&](const ReferenceSortOrder& p) { return p.column == o.column; }))
            order.append(o);
    for (const ReferenceSortOrder& o : order)
        ensureKeys(o.column);
    m_sorted.resize(m_rows.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](int a, int b) {
        for (const ReferenceSortOrder& o : order) {
            const std::vector<int>& ranks = m_ranks[size_t(o.column)];
            const int ra = ranks[size_t(a)];
            const int rb = ranks[size_t(b)];
            if (ra != rb)
                return o.ascending ? ra < rb : ra > rb;
        }
        return false;
    });
}

void ReferenceTableModel::filterRows()
{
    if (m_search.isEmpty()) {
        m_displayed = m_sorted;
        return;
    }
    m_displayed.clear();
    const QString needle = TextKit::foldCase(m_search);
    if (needle.isEmpty())
        return;
    for (int index : m_sorted) {
        const Row& row = m_rows[size_t(index)];
        if (std::any_of(row.folded.begin(), row.folded.end(), [&](const QString& t) { return t.contains(needle); }))
            m_displayed.push_back(index);
    }
}

void ReferenceTableModel::replaceDisplayed(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
    emit rowsReplaced();
}

void ReferenceTableModel::noticeArrived(const ChangeNotice& notice)
{
    if (notice.touches(*m_spec.entity)) {
        reload();
        return;
    }
    if (m_spec.searchedRelation && notice.touches(*m_spec.searchedRelation)) {
        replaceDisplayed([this] {
            for (Row& row : m_rows)
                foldRow(row);
            filterRows();
        });
        return;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
