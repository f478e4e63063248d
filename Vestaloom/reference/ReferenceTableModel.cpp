#include "reference/ReferenceTableModel.h"

#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "text/TextKit.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <numeric>

namespace
{
// Closes each folded text: a noncharacter, so no typed search holds it.
constexpr QChar separator(0xFFFF);

// The rank of each of `count` elements in the order `compare` (negative, zero, positive) gives;
// equal elements share a rank.
template <class Compare> std::vector<int> rankAll(size_t count, Compare compare)
{
    std::vector<int> byOrder(count);
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::sort(byOrder.begin(), byOrder.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> ranks(count, 0);
    for (size_t i = 1; i < count; ++i)
        ranks[size_t(byOrder[i])] = ranks[size_t(byOrder[i - 1])] + (compare(byOrder[i - 1], byOrder[i]) == 0 ? 0 : 1);
    return ranks;
}
} // namespace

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
    if (m_services.context && m_spec.fetch) {
        const QList<PersistentModel*> records = m_spec.fetch(*m_services.context);
        m_rows.resize(size_t(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            Row& row = m_rows[size_t(i)];
            row.record = records.at(i);
            row.id = m_spec.id(*row.record);
        }
    }
    foldRows();
}

void ReferenceTableModel::foldRows()
{
    m_matchesValid = false;
    // The texts are read here (the records are this thread's) and folded on a worker: an empty
    // search needs no fold, so the table opens without waiting for it; the first search does.
    struct Read {
        std::vector<QString> texts;
        std::vector<qsizetype> ends; // per row: how many texts end with it
    };
    Read read;
    read.texts.reserve(m_rows.size() * 2);
    read.ends.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        for (QString& text : m_spec.searchTexts(*row.record))
            read.texts.push_back(std::move(text));
        read.ends.push_back(qsizetype(read.texts.size()));
    }
    m_folding = QtConcurrent::run([read = std::move(read), locale = QLocale()]() {
        Folded out;
        // Texts repeat (an item's title on each of its warranties, a provider on many): each
        // distinct one is folded once.
        QHash<QString, qsizetype> seen;
        std::vector<QString> distinct;
        std::vector<qsizetype> foldOf;
        foldOf.reserve(read.texts.size());
        qsizetype size = 0;
        for (const QString& text : read.texts) {
            auto found = seen.constFind(text);
            if (found == seen.cend()) {
                found = seen.insert(text, qsizetype(distinct.size()));
                distinct.push_back(TextKit::foldCase(text, locale));
            }
            foldOf.push_back(*found);
            size += distinct[size_t(*found)].size() + 1;
        }
        out.text.reserve(size);
        out.ends.reserve(read.ends.size());
        size_t next = 0;
        for (const qsizetype end : read.ends) {
            for (; next < size_t(end); ++next) {
                out.text += distinct[size_t(foldOf[next])];
                out.text += separator;
            }
            out.ends.push_back(out.text.size());
        }
        return out;
    });
}

void ReferenceTableModel::ensureFolded()
{
    if (!m_folding.isValid())
        return;
    Folded folded = m_folding.takeResult();
    m_folding = {};
    m_folded = std::move(folded.text);
    m_foldedEnd = std::move(folded.ends);
}

void ReferenceTableModel::ensureKeys(int column)
{
    if (m_keyed[size_t(column)])
        return;
    const ReferenceColumn& c = m_spec.columns.at(column);
    std::vector<int>& ranks = m_ranks[size_t(column)];
    if (c.sort == ReferenceColumn::Sort::text) {
        // Texts repeat (a provider, a kind): each distinct text is keyed and compared once.
        QHash<QString, int> seen;
        std::vector<QString> distinct;
        std::vector<int> distinctOf(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            QString text = c.sortText(*m_rows[i].record);
            auto found = seen.constFind(text);
            if (found == seen.cend()) {
                found = seen.insert(text, int(distinct.size()));
                distinct.push_back(std::move(text));
            }
            distinctOf[i] = found.value();
        }
        std::vector<ReferenceSortKey> keys;
        keys.reserve(distinct.size());
        for (const QString& text : distinct)
            keys.push_back(ReferenceSortKey::ofText(text, m_collator));
        const std::vector<int> rankOf
            = rankAll(distinct.size(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
        ranks.resize(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            ranks[i] = rankOf[size_t(distinctOf[i])];
    } else {
        std::vector<double> values;
        values.reserve(m_rows.size());
        for (const Row& row : m_rows)
            values.push_back(c.sortNumber ? c.sortNumber(*row.record) : 0);
        ranks = rankAll(values.size(), [&](int a, int b) {
            const double x = values[size_t(a)];
            const double y = values[size_t(b)];
            return x < y ? -1 : (y < x ? 1 : 0);
        });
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

bool ReferenceTableModel::rowContains(size_t row, QStringView needle) const
{
    const qsizetype begin = row == 0 ? 0 : m_foldedEnd[row - 1];
    return QStringView(m_folded).sliced(begin, m_foldedEnd[row] - begin).contains(needle);
}

void ReferenceTableModel::filterRows()
{
    m_displayed.clear();
    if (m_search.isEmpty()) {
        m_displayed = m_sorted;
        return;
    }
    ensureFolded();
    const QString needle = TextKit::foldCase(m_search);
    // A needle holding the separator would find texts run together; no text holds it anyway.
    if (needle.isEmpty() || needle.contains(separator)) {
        m_matchesValid = false;
        return;
    }
    if (m_matchesValid && needle.contains(m_matchedNeedle)) {
        // A longer needle: only the rows that hold the shorter one can hold it.
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_matches[i])
                m_matches[i] = rowContains(i, needle);
    } else {
        // One scan over every row's texts; a found row is not searched further.
        m_matches.assign(m_rows.size(), 0);
        const QStringView all(m_folded);
        size_t row = 0;
        for (qsizetype at = all.indexOf(needle); at >= 0; at = all.indexOf(needle, m_foldedEnd[row])) {
            while (m_foldedEnd[row] <= at)
                ++row;
            m_matches[row] = 1;
        }
    }
    m_matchedNeedle = needle;
    m_matchesValid = true;
    for (int index : m_sorted)
        if (m_matches[size_t(index)])
            m_displayed.push_back(index);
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
            foldRows();
            filterRows();
        });
        return;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
