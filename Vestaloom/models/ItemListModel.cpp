#include "models/ItemListModel.h"

#include "base/StandardTextOrder.h"
#include "format/Formatting.h"
#include "model/ItemTag.h"
#include "model/WarrantyExtension.h"
#include "models/AppText.h"
#include "models/LiveItemIndex.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace
{
// Few enough touched items to look each one up in the list rather than the list in them.
constexpr qsizetype fewTouched = 8;
// Whether the entry at `at` stands in order with its two neighbours: when only the touched entries
// changed, the whole sequence is still in order if each of them does.
template <class Sequence, class Precedes>
bool inOrderWithNeighbours(const Sequence& sequence, qsizetype at, const Precedes& precedes)
{
    const qsizetype size = qsizetype(sequence.size());
    return (at == 0 || precedes(sequence[at - 1], sequence[at]))
        && (at + 1 == size || precedes(sequence[at], sequence[at + 1]));
}

std::vector<const ItemFacts*> sortedFacts(const ItemFactsIndex& index, ItemSort sort)
{
    index.takeTitleRanksAhead();
    QList<const ItemFacts*> facts;
    facts.reserve(qsizetype(index.all().size()));
    for (const ItemFacts& f : index.all())
        facts.append(&f);
    ItemListFilter::sort(facts, sort, StandardTextOrder());
    return std::vector<const ItemFacts*>(facts.cbegin(), facts.cend());
}
} // namespace

ItemListModel::ItemListModel(LiveItemIndex* live, QObject* parent)
    : QAbstractListModel(parent)
    , m_live(live)
{
    connect(live, &LiveItemIndex::itemsChanged, this, &ItemListModel::onItemsChanged);
    // A reference record's new name changes the texts the search reads.
    connect(live, &LiveItemIndex::recordsChanged, this, &ItemListModel::forgetSearches);
}

const QList<QUuid>& ItemListModel::rows() const
{
    if (!m_computed) {
        // Nobody has seen a row yet: no signal is owed.
        auto* self = const_cast<ItemListModel*>(this);
        // Whichever list the criteria make, the facts may change after: the only place a
        // prepared order is taken.
        self->takePreparedOrder();
        self->m_rows = self->compute(false);
        self->m_computed = true;
    }
    return m_rows;
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const
{
    return row >= 0 && column == 0 && !parent.isValid() && row < rows().size() ? createIndex(row, 0) : QModelIndex();
}

QModelIndex ItemListModel::rowTitled(const QAbstractItemModel& model, const QString& title)
{
    const QModelIndexList found = model.match(model.index(0, 0), RowIdentifierRole,
        QString(QStringLiteral("vestaloom.item.row.") + title), 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

int ItemListModel::rowOf(const QUuid& id) const
{
    return int(rows().indexOf(id));
}

WarrantyItem* ItemListModel::itemAt(int row) const
{
    const ItemFacts* f = m_live->index().find(rows().value(row));
    return f ? f->item : nullptr;
}

QHash<int, QByteArray> ItemListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(StatusRole, "status");
    return names;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ItemFacts* f = m_live->index().find(rows().at(index.row()));
    if (!f)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return f->title;
    if (role == StatusRole)
        return int(f->status);
    return rowData(*f->item, role, m_live->index().calendar());
}

QVariant ItemListModel::rowData(const WarrantyItem& item, int role, const Calendar& calendar)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.title();
    case IdRole:
        return item.id();
    case StatusRole:
        return int(item.status());
    case SymbolRole:
        return item.categorySymbol();
    case HasExtensionRole:
        return !item.extensions().isEmpty();
    case AlertLabelRole:
        if (const auto label = item.alertLeadLabel())
            return *label;
        return {};
    case BrandLineRole: {
        const auto serial = item.serialNumber();
        return serial ? item.brandName() + QStringLiteral(" · ") + *serial : item.brandName();
    }
    case TagsLineRole: {
        QStringList tags;
        for (const auto* tag : item.tags())
            tags.append(u'#' + tag->name());
        return tags.isEmpty() ? QVariant() : QVariant(tags.join(QStringLiteral("  ")));
    }
    case RowIdentifierRole:
        return QStringLiteral("vestaloom.item.row.") + item.title();
    case ExpiryLineRole:
        return ModelsText::appText(
            "Expiration : %@", { Formatting::mediumDate(item.effectiveExpirationDate(calendar), calendar.timeZone()) });
    default:
        return {};
    }
}

void ItemListModel::setCriteria(const ItemListCriteria& criteria)
{
    if (!m_computed) {
        m_criteria = criteria;
        return;
    }
    const bool onlySearch = m_baseValid && !criteria.activeSavedFilter && !m_criteria.activeSavedFilter
        && criteria.destination == m_criteria.destination && criteria.sort == m_criteria.sort;
    m_criteria = criteria;
    const QList<QUuid> next = compute(onlySearch);
    if (next == m_rows || changeByRanges(next))
        return;
    beginResetModel();
    m_rows = next;
    endResetModel();
}

bool ItemListModel::changeByRanges(const QList<QUuid>& next)
{
    // Each range moves the rows after it in the list and costs the view a turn of its handlers; a
    // reset costs one layout of the list, which a range costs as well.
    constexpr size_t maxRanges = 16;
    const bool narrower = next.size() < m_rows.size();
    const QList<QUuid>& longer = narrower ? m_rows : next;
    const QList<QUuid>& shorter = narrower ? next : m_rows;
    // The rows of the longer list the shorter one lacks, when it lacks nothing else and keeps the order.
    std::vector<std::pair<int, int>> ranges;
    qsizetype kept = 0;
    for (int row = 0; row < longer.size(); ++row) {
        if (kept < shorter.size() && longer.at(row) == shorter.at(kept)) {
            ++kept;
        } else if (!ranges.empty() && ranges.back().second == row - 1) {
            ranges.back().second = row;
        } else {
            if (ranges.size() == maxRanges)
                return false;
            ranges.emplace_back(row, row);
        }
    }
    if (kept != shorter.size())
        return false;
    if (narrower) {
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            beginRemoveRows({}, range->first, range->second);
            m_rows.remove(range->first, range->second - range->first + 1);
            endRemoveRows();
        }
        return true;
    }
    // In the new list's order: each range's place counts the ones inserted before it.
    for (const auto& [first, last] : ranges) {
        beginInsertRows({}, first, last);
        QList<QUuid> rows;
        rows.reserve(m_rows.size() + (last - first + 1));
        rows.append(m_rows.first(first));
        rows.append(next.sliced(first, last - first + 1));
        rows.append(m_rows.sliced(first));
        m_rows = std::move(rows);
        endInsertRows();
    }
    return true;
}

void ItemListModel::prepareOrder()
{
    // Before the first rows nothing is sorted yet; after them, the list keeps its own order.
    const ItemFactsIndex& index = m_live->index();
    if (m_preparedOrder.isValid() || m_computed || index.all().empty())
        return;
    m_preparedLayout = index.layout();
    m_preparedBy = m_criteria.sort;
    m_preparedOrder = QtConcurrent::run([&index, sort = m_preparedBy] { return sortedFacts(index, sort); });
}

ItemListModel::~ItemListModel()
{
    m_preparedOrder.waitForFinished(); // it reads the index
}

void ItemListModel::takePreparedOrder()
{
    if (!m_preparedOrder.isValid())
        return;
    // Kept as any order is: used while the facts' layout and the order asked are its own.
    m_sorted = m_preparedOrder.takeResult();
    m_preparedOrder = {};
    m_sortedLayout = m_preparedLayout;
    m_sortedBy = m_preparedBy;
}

const std::vector<const ItemFacts*>& ItemListModel::sortedIndex()
{
    const ItemFactsIndex& index = m_live->index();
    if (!m_sorted.empty() && m_sortedLayout == index.layout() && m_sortedBy == m_criteria.sort)
        return m_sorted;
    m_sorted = sortedFacts(index, m_criteria.sort);
    m_sortedLayout = index.layout();
    m_sortedBy = m_criteria.sort;
    return m_sorted;
}

void ItemListModel::placeTouchedInSortedIndex(const QSet<QUuid>& touched)
{
    const ItemFactsIndex& index = m_live->index();
    if (m_sorted.empty() || m_sortedLayout != index.layout()) {
        m_sorted.clear(); // facts added, removed or moved: sorted again when next asked
        return;
    }
    // The touched facts were refreshed where they stand: each is taken out and put back in its place.
    std::vector<const ItemFacts*> moved;
    for (const QUuid& id : touched)
        if (const ItemFacts* f = index.find(id))
            moved.push_back(f);
    const StandardTextOrder titles;
    const auto ordered
        = [&](const ItemFacts* a, const ItemFacts* b) { return ItemListFilter::precedes(*a, *b, m_sortedBy, titles); };
    // Each touched fact in order with its two neighbours: the whole index still is, as it stands.
    if (moved.size() == size_t(touched.size()) && moved.size() <= size_t(fewTouched)
        && std::all_of(moved.begin(), moved.end(), [&](const ItemFacts* f) {
               const auto at = std::find(m_sorted.begin(), m_sorted.end(), f);
               return at != m_sorted.end() && inOrderWithNeighbours(m_sorted, at - m_sorted.begin(), ordered);
           }))
        return;
    if (moved.size() <= size_t(fewTouched)) {
        for (const ItemFacts* f : moved)
            if (const auto at = std::find(m_sorted.begin(), m_sorted.end(), f); at != m_sorted.end())
                m_sorted.erase(at);
    } else {
        std::erase_if(m_sorted, [&](const ItemFacts* f) { return touched.contains(f->id); });
    }
    for (const ItemFacts* f : moved)
        m_sorted.insert(std::lower_bound(m_sorted.begin(), m_sorted.end(), f, ordered), f);
}

QList<QUuid> ItemListModel::compute(bool reuseOrderedBase)
{
    const ItemFactsIndex& index = m_live->index();
    QList<QUuid> ids;
    if (m_criteria.activeSavedFilter) {
        m_baseValid = false;
        for (const ItemFacts* f : ItemListFilter::filtered(index, m_criteria))
            ids.append(f->id);
        return ids;
    }
    if (!reuseOrderedBase) {
        forgetSearches();
        // Every destination's list is a part of the whole index in the same order: filtered from
        // the kept order, it is not sorted again.
        m_orderedBase.clear();
        for (const ItemFacts* f : sortedIndex())
            if (ItemListFilter::inBaseList(*f, m_criteria.destination)
                && ItemListFilter::matchesDestination(*f, m_criteria.destination))
                m_orderedBase.append(f->id);
        m_baseValid = true;
    }
    const QString needle = ItemListFilter::foldNeedle(m_criteria.searchText);
    if (needle.isEmpty())
        return m_orderedBase;
    const std::vector<quint32>& rows = matchingBaseRows(needle);
    ids.reserve(qsizetype(rows.size()));
    for (quint32 row : rows)
        ids.append(m_orderedBase.at(row));
    return ids;
}

const std::vector<quint32>& ItemListModel::matchingBaseRows(const QString& needle)
{
    const ItemFactsIndex& index = m_live->index();
    if (m_textsFrom != index.all().data())
        forgetSearches(); // the facts were laid out again without a word to us
    if (m_baseTexts.empty() && !m_orderedBase.isEmpty()) {
        m_baseTexts.reserve(size_t(m_orderedBase.size()));
        for (const QUuid& id : std::as_const(m_orderedBase))
            m_baseTexts.push_back(index.foldedSearchText(*index.find(id)));
        m_textsFrom = index.all().data();
    }
    // Every text matching the needle matches each text the needle contains: keep only those,
    // and filter the matches of the longest.
    std::erase_if(m_matches, [&](const Matches& m) { return !needle.contains(m.needle); });
    const Matches* narrowest = nullptr;
    for (const Matches& m : m_matches) {
        if (m.needle == needle)
            return m.rows;
        if (!narrowest || m.needle.size() > narrowest->needle.size())
            narrowest = &m;
    }
    Matches found { needle, {} };
    // The texts lie apart in memory: each is asked for a few rows before it is read, so that the
    // reading does not wait on the memory for every row.
    constexpr size_t ahead = 12;
    const auto fetchAhead = [this](quint32 row) {
        const QStringView text = m_baseTexts[row];
        __builtin_prefetch(text.data());
        __builtin_prefetch(text.data() + 32);
    };
    if (narrowest) {
        const std::vector<quint32>& rows = narrowest->rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i + ahead < rows.size())
                fetchAhead(rows[i + ahead]);
            if (ItemListFilter::matchesSearch(m_baseTexts[rows[i]], needle))
                found.rows.push_back(rows[i]);
        }
    } else {
        for (size_t row = 0; row < m_baseTexts.size(); ++row) {
            if (row + ahead < m_baseTexts.size())
                fetchAhead(quint32(row + ahead));
            if (ItemListFilter::matchesSearch(m_baseTexts[row], needle))
                found.rows.push_back(quint32(row));
        }
    }
    m_matches.push_back(std::move(found));
    return m_matches.back().rows;
}

void ItemListModel::forgetSearches()
{
    m_baseTexts.clear();
    m_textsFrom = nullptr;
    m_matches.clear();
}

void ItemListModel::onItemsChanged(const QSet<QUuid>& touched, bool all)
{
    forgetSearches();
    if (all)
        m_sorted.clear();
    else
        placeTouchedInSortedIndex(touched);
    if (!m_computed)
        return; // the first reading sees the change
    if (!all && m_baseValid && !m_criteria.activeSavedFilter) {
        if (redrawInPlace(touched))
            return;
        // Only the touched items may move: take them out and put back those that still belong,
        // each at its place in the kept order. Nothing else is sorted again.
        const ItemFactsIndex& index = m_live->index();
        QList<QUuid>& base = m_orderedBase;
        if (touched.size() <= fewTouched) {
            for (const QUuid& id : touched)
                if (const qsizetype at = base.indexOf(id); at >= 0)
                    base.remove(at);
        } else {
            base.removeIf([&](const QUuid& id) { return touched.contains(id); });
        }
        const StandardTextOrder titles;
        for (const QUuid& id : touched) {
            const ItemFacts* f = index.find(id);
            if (!f || !ItemListFilter::inBaseList(*f, m_criteria.destination)
                || !ItemListFilter::matchesDestination(*f, m_criteria.destination))
                continue;
            const auto at = std::lower_bound(base.begin(), base.end(), id, [&](const QUuid& a, const QUuid& b) {
                return ItemListFilter::precedes(*index.find(a), *index.find(b), m_criteria.sort, titles);
            });
            base.insert(at, id);
        }
        applyDiff(compute(true), touched);
        return;
    }
    m_baseValid = false;
    const QList<QUuid> next = compute(false);
    if (all && next.size() + m_rows.size() > 4096) {
        // A whole rebuild over a long list: resetting is cheaper than diffing it.
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    applyDiff(next, all ? QSet<QUuid>(m_rows.cbegin(), m_rows.cend()) : touched);
}

bool ItemListModel::redrawInPlace(const QSet<QUuid>& touched)
{
    // The rows are the kept order itself when no search narrows them.
    if (touched.size() > fewTouched || !ItemListFilter::foldNeedle(m_criteria.searchText).isEmpty()
        || m_rows != m_orderedBase)
        return false;
    const ItemFactsIndex& facts = m_live->index();
    const StandardTextOrder titles;
    // A neighbour gone from the park (deleted with this save) leaves the rows to the full diff.
    const auto ordered = [&](const QUuid& a, const QUuid& b) {
        const ItemFacts* first = facts.find(a);
        const ItemFacts* second = facts.find(b);
        return first && second && ItemListFilter::precedes(*first, *second, m_criteria.sort, titles);
    };
    // The list was in order and only the touched items changed: it still is, and each keeps its
    // row, when every touched one still belongs and stands in order with its two neighbours.
    std::vector<int> rows;
    for (const QUuid& id : touched) {
        const int row = int(m_orderedBase.indexOf(id));
        const ItemFacts* f = facts.find(id);
        if (row < 0 || !f || !ItemListFilter::inBaseList(*f, m_criteria.destination)
            || !ItemListFilter::matchesDestination(*f, m_criteria.destination))
            return false;
        if (!inOrderWithNeighbours(m_orderedBase, row, ordered))
            return false;
        rows.push_back(row);
    }
    m_rows = m_orderedBase; // one list held, not two equal ones
    for (const int row : rows) {
        const QModelIndex i = index(row);
        emit dataChanged(i, i);
    }
    return true;
}

bool ItemListModel::moveTouchedRows(const QList<QUuid>& next, const QSet<QUuid>& touched)
{
    for (const QUuid& id : touched) {
        const qsizetype row = m_rows.indexOf(id);
        if (row >= 0 && !next.contains(id)) {
            beginRemoveRows({}, int(row), int(row));
            m_rows.remove(row);
            endRemoveRows();
        }
    }
    // Untouched rows keep their order: where the lists differ, the new list's row is a new one (it
    // is inserted) or a touched one further down (it comes up), or an untouched row waits behind a
    // touched one that goes down to its place.
    for (int row = 0; row < next.size();) {
        if (row < m_rows.size() && m_rows.at(row) == next.at(row)) {
            ++row;
            continue;
        }
        const QUuid& id = next.at(row);
        const int from = row < m_rows.size() ? int(m_rows.indexOf(id, row + 1)) : -1;
        if (from < 0) {
            beginInsertRows({}, row, row);
            m_rows.insert(row, id);
            endInsertRows();
            ++row;
            continue;
        }
        if (!touched.contains(id) && touched.contains(m_rows.at(row))) {
            const int to = std::min(int(next.indexOf(m_rows.at(row), row)), int(m_rows.size()) - 1);
            if (to <= row)
                return false;
            beginMoveRows({}, row, row, {}, to + 1);
            m_rows.move(row, to);
            endMoveRows();
            continue;
        }
        beginMoveRows({}, from, from, {}, row);
        m_rows.move(from, row);
        endMoveRows();
        ++row;
    }
    if (m_rows.size() > next.size()) {
        beginRemoveRows({}, int(next.size()), int(m_rows.size()) - 1);
        m_rows.resize(next.size());
        endRemoveRows();
    }
    for (const QUuid& id : touched)
        if (const qsizetype row = m_rows.indexOf(id); row >= 0) {
            const QModelIndex i = index(int(row));
            emit dataChanged(i, i);
        }
    return true;
}

void ItemListModel::applyDiff(const QList<QUuid>& next, const QSet<QUuid>& touched)
{
    if (touched.size() <= fewTouched && moveTouchedRows(next, touched))
        return;
    if (m_rows == next) {
        // Nothing moved: only the touched rows draw again.
        for (int row = 0; row < m_rows.size(); ++row)
            if (touched.contains(m_rows.at(row))) {
                const QModelIndex i = index(row);
                emit dataChanged(i, i);
            }
        return;
    }
    if (touched.size() <= 64) {
        // Few items touched: the untouched rows keep their order, so take the touched ones out
        // and put back those the new list holds, at their place.
        for (int row = int(m_rows.size()) - 1; row >= 0; --row)
            if (touched.contains(m_rows.at(row))) {
                beginRemoveRows({}, row, row);
                m_rows.removeAt(row);
                endRemoveRows();
            }
        if (m_rows.size() + touched.size() >= next.size()) {
            for (int row = 0; row < next.size(); ++row) {
                if (row < m_rows.size() && m_rows.at(row) == next.at(row))
                    continue;
                beginInsertRows({}, row, row);
                m_rows.insert(row, next.at(row));
                endInsertRows();
            }
            if (m_rows == next)
                return;
        }
    }
    const QSet<QUuid> nextSet(next.cbegin(), next.cend());
    // Rows that leave the list, or whose place may have changed, go first (from the end).
    QList<QUuid> kept;
    for (const QUuid& id : std::as_const(m_rows))
        if (nextSet.contains(id))
            kept.append(id);
    QList<QUuid> expected;
    const QSet<QUuid> keptSet(kept.cbegin(), kept.cend());
    for (const QUuid& id : next)
        if (keptSet.contains(id))
            expected.append(id);
    const bool orderHolds = kept == expected;
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const QUuid id = m_rows.at(row);
        if (!nextSet.contains(id) || (!orderHolds && touched.contains(id))) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Everything left is in the new order; insert the missing rows where they belong.
    for (int row = 0; row < next.size(); ++row) {
        if (row < m_rows.size() && m_rows.at(row) == next.at(row))
            continue;
        beginInsertRows({}, row, row);
        m_rows.insert(row, next.at(row));
        endInsertRows();
    }
    for (int row = 0; row < m_rows.size(); ++row)
        if (touched.contains(m_rows.at(row))) {
            const QModelIndex i = index(row);
            emit dataChanged(i, i);
        }
}
