/*
 * Serves reference records to a table view through three layers: the fetched rows, their sorted
 * indices, and the displayed indices left by the search. Reading, sorting and filtering run in
 * that order, and each stage relies on the one before. Sorting uses integer ranks computed once
 * per column; searching uses case-folded texts read on this thread in slices and folded on
 * workers. Once the model is built, changes to the displayed rows go through replaceDisplayed,
 * which resets the views and then emits rowsReplaced.
 */
#include "reference/ReferenceTableModel.h"

#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "text/TextKit.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <bit>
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
    // Walks the sorted order and steps the rank up only where neighbours differ, so ranks have no
    // gaps. For b, a, a the order is 1, 2, 0 and the ranks are 1, 0, 0.
    for (size_t i = 1; i < count; ++i)
        ranks[size_t(byOrder[i])] = ranks[size_t(byOrder[i - 1])] + (compare(byOrder[i - 1], byOrder[i]) == 0 ? 0 : 1);
    return ranks;
}

// The same for numbers: keys whose unsigned order is the numbers' order (both zeros one key),
// sorted with their indices by a radix sort of four 16-bit digits, the digits every key shares
// skipped.
std::vector<int> rankNumbers(const std::vector<double>& values)
{
    const size_t count = values.size();
    std::vector<std::pair<quint64, int>> sorted(count);
    quint64 lowest = ~quint64(0), highest = 0;
    for (size_t i = 0; i < count; ++i) {
        // Negative zero has other bits than zero but compares equal to it, so both are given the
        // bits of 0.0.
        const quint64 bits = std::bit_cast<quint64>(values[i] == 0 ? 0.0 : values[i]);
        // Negative numbers get all bits flipped, so a larger magnitude gives a smaller key; the
        // others get the top bit set, which puts them above every negative. Thus -2 sorts before
        // -1, and -1 before 1.
        const quint64 key = (bits >> 63) != 0 ? ~bits : bits | (quint64(1) << 63);
        sorted[i] = { key, int(i) };
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
    }
    std::vector<std::pair<quint64, int>> next(count);
    std::vector<size_t> starts;
    for (int shift = 0; shift < 64; shift += 16) {
        // When the smallest and largest keys agree from this bit up, every key between them does
        // too. Equal values therefore need no pass at all.
        if (((lowest ^ highest) >> shift) == 0)
            break; // every key has the same digits from here up
        // There are 65,536 digit values plus one slot, because counts are stored one place up.
        // After the running sum, each slot holds the number of entries with a smaller digit, which
        // is where that digit's first entry goes.
        starts.assign(size_t(1) << 16 | 1, 0);
        for (const auto& entry : sorted)
            ++starts[((entry.first >> shift) & 0xFFFF) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        // Entries are placed in their current order, so a pass keeps the result of the lower
        // digits among equal ones. Without that the later passes would destroy the earlier ones.
        for (const auto& entry : sorted)
            next[starts[(entry.first >> shift) & 0xFFFF]++] = entry;
        sorted.swap(next);
    }
    std::vector<int> ranks(count, 0);
    for (size_t i = 1; i < count; ++i)
        ranks[size_t(sorted[i].second)]
            = ranks[size_t(sorted[i - 1].second)] + (sorted[i - 1].first != sorted[i].first ? 1 : 0);
    return ranks;
}

// Rows whose searched texts are read in one turn of the event loop (a few milliseconds) and
// folded together.
constexpr size_t kRowsPerSlice = 16384;
} // namespace

ReferenceTableModel::ReferenceTableModel(AppServices& services, ReferenceTableSpec spec, QObject* parent)
    : QAbstractTableModel(parent)
    , m_services(services)
    , m_spec(std::move(spec))
    , m_collator(referenceCollator())
    , m_order(m_spec.initialOrder)
{
    // A zero interval fires once per turn of the event loop, so input and painting get their turn
    // between slices.
    m_textReading.setInterval(0);
    connect(&m_textReading, &QTimer::timeout, this, [this] { readTexts(m_rowsRead + kRowsPerSlice); });
    if (ModelContext* context = m_services.context) {
        connect(context, &ModelContext::didSave, this, &ReferenceTableModel::noticeArrived);
        connect(context, &ModelContext::objectsDidChange, this, &ReferenceTableModel::noticeArrived);
    }
    // No view can be attached yet, so the stages run directly, without a model reset.
    readRows();
    sortRows();
    filterRows();
}

int ReferenceTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets zero.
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
    // Fixed-width columns get their alignment here, before the column's own cell function is
    // asked.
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
    // A displayed row is an index into the fetched rows: with displayed indices 2, 0 the top row
    // shows the third record.
    return row >= 0 && row < rowCount() ? m_rows[size_t(m_displayed[size_t(row)])].record : nullptr;
}

QUuid ReferenceTableModel::idAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QUuid();
    ensureIds();
    return m_ids[size_t(m_displayed[size_t(row)])];
}

int ReferenceTableModel::rowOf(const QUuid& id) const
{
    ensureIds();
    // A linear search over the displayed rows; an id that exists but is filtered out gives -1.
    for (size_t i = 0; i < m_displayed.size(); ++i)
        if (m_ids[size_t(m_displayed[i])] == id)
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
    // The filter has to run again after the sort, because the displayed rows are copied from the
    // sorted ones.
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
    // From column 2 then 0, a click on 0 gives 0 then 2, so the former first column now breaks
    // ties. A second click on 0 only reverses its direction.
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
    m_ids.clear();
    // Ranks belong to the rows just dropped, so every column is marked for recomputation.
    m_keyed.assign(size_t(m_spec.columns.size()), false);
    m_ranks.assign(size_t(m_spec.columns.size()), {});
    if (m_services.context && m_spec.fetch) {
        const QList<PersistentModel*> records = m_spec.fetch(*m_services.context);
        m_rows.reserve(size_t(records.size()));
        for (PersistentModel* record : records)
            m_rows.push_back({ record });
    }
    foldRows();
}

void ReferenceTableModel::ensureIds() const
{
    // readRows clears the ids along with the rows, so equal sizes mean they are already read. They
    // are fetched on first use only.
    if (m_ids.size() == m_rows.size())
        return;
    m_ids.reserve(m_rows.size());
    for (const Row& row : m_rows)
        m_ids.push_back(m_spec.id(*row.record));
}

void ReferenceTableModel::foldRows()
{
    // The match flags are indexed by row and describe the old texts, so the next search must scan
    // everything.
    m_matchesValid = false;
    // The texts are read here (the records are this thread's), a few thousand rows per turn of
    // the event loop once the table is shown, and each such slice is folded on a worker while
    // the next is read: an empty search needs neither, so the table opens without waiting for
    // them; the first search finishes them.
    m_folding.clear();
    // Results of dropped workers are never read. Each worker owns its copy of the texts, so it can
    // finish without touching the model.
    m_folded.clear();
    m_rowsRead = 0;
    m_textReading.start();
}

ReferenceTableModel::Folded ReferenceTableModel::fold(const Read& read, const QLocale& locale)
{
    Folded out;
    // Texts repeat (an item's title on each of its warranties, a provider on many): each
    // distinct one is folded once.
    QHash<QString, qsizetype> seen;
    seen.reserve(qsizetype(read.texts.size()));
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
        // Adding up the exact length, one separator per text included, lets the result be written
        // into a buffer sized once.
        size += distinct[size_t(*found)].size() + 1;
    }
    out.text.resize(size);
    out.ends.reserve(read.ends.size());
    QChar* at = out.text.data();
    size_t next = 0;
    // Row ends go from counts of texts to offsets in the joined string. Rows with "Ab", "c" and
    // with "d" have ends 2, 3; the folded texts take 3, 2 and 2 characters with their separators,
    // so the new ends are 5, 7.
    for (const qsizetype end : read.ends) {
        for (; next < size_t(end); ++next) {
            const QString& folded = distinct[size_t(foldOf[next])];
            at = std::copy(folded.cbegin(), folded.cend(), at);
            *at++ = separator;
        }
        out.ends.push_back(at - out.text.constData());
    }
    return out;
}

void ReferenceTableModel::readTexts(size_t upTo)
{
    upTo = std::min(upTo, m_rows.size());
    while (m_rowsRead < upTo) {
        // Every slice but the last is full, so slice s starts at row s * kRowsPerSlice, which the
        // search relies on. 40,000 rows give slices of 16,384, 16,384 and 7,232.
        const size_t end = std::min(m_rowsRead + kRowsPerSlice, m_rows.size());
        Read read;
        read.texts.reserve((end - m_rowsRead) * 2);
        read.ends.reserve(end - m_rowsRead);
        for (size_t i = m_rowsRead; i < end; ++i) {
            for (QString& text : m_spec.searchTexts(*m_rows[i].record))
                read.texts.push_back(std::move(text));
            // Stored even for a row without texts, so that each row keeps its own entry.
            read.ends.push_back(qsizetype(read.texts.size()));
        }
        m_rowsRead = end;
        m_folding.push_back(
            QtConcurrent::run([read = std::move(read), locale = QLocale()] { return fold(read, locale); }));
    }
    if (m_rowsRead == m_rows.size())
        m_textReading.stop();
}

void ReferenceTableModel::ensureFolded()
{
    // A running timer means rows may still be unread; a search cannot wait for further turns, so
    // they are all read now.
    if (m_textReading.isActive())
        readTexts(m_rows.size());
    if (m_folding.empty())
        return;
    m_folded.reserve(m_folding.size());
    // Waits for each worker in turn. Taking the results in the order they were queued keeps slice
    // numbers matched to rows.
    for (QFuture<Folded>& folding : m_folding)
        m_folded.push_back(folding.takeResult());
    m_folding.clear();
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
        // Distinct texts are ranked, then each row takes its text's rank. For B, A, B the distinct
        // ranks are 1, 0 and the rows get 1, 0, 1.
        const std::vector<int> rankOf
            = rankAll(distinct.size(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
        ranks.resize(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            ranks[i] = rankOf[size_t(distinctOf[i])];
    } else {
        std::vector<double> values;
        values.reserve(m_rows.size());
        // A column without a number function gives every row 0, so its rows all tie.
        for (const Row& row : m_rows)
            values.push_back(c.sortNumber ? c.sortNumber(*row.record) : 0);
        ranks = rankNumbers(values);
    }
    m_keyed[size_t(column)] = true;
}

void ReferenceTableModel::sortRows()
{
    QList<ReferenceSortOrder> order = m_order;
    // Columns of the initial order that the current one lacks are added last, as tie-breakers.
    for (const ReferenceSortOrder& o : m_spec.initialOrder)
        if (std::none_of(order.begin(), order.end(), [&](const ReferenceSortOrder& p) { return p.column == o.column; }))
            order.append(o);
    for (const ReferenceSortOrder& o : order)
        ensureKeys(o.column);
    m_sorted.resize(m_rows.size());
    // Starting from the fetched order means that rows equal in every column stay in it.
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    // Ranks are dense, so the order is a stable counting sort per column, from the last column
    // of the order to the first: each pass keeps the order of the rows it finds equal.
    std::vector<int> next(m_sorted.size());
    std::vector<int> starts;
    for (auto o = order.crbegin(); o != order.crend(); ++o) {
        const std::vector<int>& ranks = m_ranks[size_t(o->column)];
        const int top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
        const bool ascending = o->ascending;
        // Descending order mirrors the rank instead of reversing the rows, so ties keep the order
        // of the less important columns. For ranks 1, 0, 1, ascending gives rows 1, 0, 2 and
        // descending gives 0, 2, 1.
        const auto place = [&](int row) { return size_t(ascending ? ranks[size_t(row)] : top - ranks[size_t(row)]); };
        starts.assign(size_t(top) + 2, 0);
        for (int row : m_sorted)
            ++starts[place(row) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (int row : m_sorted)
            next[size_t(starts[place(row)]++)] = row;
        m_sorted.swap(next);
    }
}

bool ReferenceTableModel::rowContains(size_t row, QStringView needle) const
{
    const Folded& slice = m_folded[row / kRowsPerSlice];
    const size_t at = row % kRowsPerSlice;
    // A row's texts begin where the previous row's end; the first row of a slice begins at 0. Row
    // 16,385 is entry 1 of slice 1.
    const qsizetype begin = at == 0 ? 0 : slice.ends[at - 1];
    return QStringView(slice.text).sliced(begin, slice.ends[at] - begin).contains(needle);
}

void ReferenceTableModel::filterRows()
{
    m_displayed.clear();
    if (m_search.isEmpty()) {
        m_displayed = m_sorted;
        return;
    }
    // Needed before any row is looked up; it blocks until the outstanding slices are folded.
    ensureFolded();
    const QString needle = TextKit::foldCase(m_search);
    // A needle holding the separator would find texts run together; no text holds it anyway.
    if (needle.isEmpty() || needle.contains(separator)) {
        m_matchesValid = false;
        return;
    }
    // The earlier needle may sit anywhere in the new one, so going from "at" to "water" reuses the
    // flags too. They follow the fetched rows, not the sorted ones, and so survive a change of
    // order.
    if (m_matchesValid && needle.contains(m_matchedNeedle)) {
        // A longer needle: only the rows that hold the shorter one can hold it.
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_matches[i])
                m_matches[i] = rowContains(i, needle);
    } else {
        // One scan over every slice's texts; a found row is not searched further.
        m_matches.assign(m_rows.size(), 0);
        for (size_t s = 0; s < m_folded.size(); ++s) {
            const QStringView all(m_folded[s].text);
            const std::vector<qsizetype>& ends = m_folded[s].ends;
            char* matches = m_matches.data() + s * kRowsPerSlice;
            size_t row = 0;
            // The search resumes at the end of the row just found. No match spans two texts, since
            // the needle has no separator.
            for (qsizetype at = all.indexOf(needle); at >= 0; at = all.indexOf(needle, ends[row])) {
                // Hits only move forward, so the row counter never goes back. With ends 5, 7 a hit
                // at 5 belongs to row 1, because an end is the first offset past its row.
                while (ends[row] <= at)
                    ++row;
                matches[row] = 1;
            }
        }
    }
    m_matchedNeedle = needle;
    m_matchesValid = true;
    // Walking the sorted indices keeps the displayed rows in order without another sort.
    for (int index : m_sorted)
        if (m_matches[size_t(index)])
            m_displayed.push_back(index);
}

void ReferenceTableModel::replaceDisplayed(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
    // Sent after the reset is complete, so that listeners read the new rows.
    emit rowsReplaced();
}

void ReferenceTableModel::noticeArrived(const ChangeNotice& notice)
{
    // A change to the table's own entity can add, remove or reorder rows, so everything is read
    // again.
    if (notice.touches(*m_spec.entity)) {
        reload();
        return;
    }
    if (m_spec.searchedRelation && notice.touches(*m_spec.searchedRelation)) {
        // Rows and ranks are kept here; only the searched texts are read anew and the filter
        // applied again.
        replaceDisplayed([this] {
            foldRows();
            filterRows();
        });
        return;
    }
    // Cells may show data of other records, so all are refreshed without a reset. An empty table
    // has no valid corner index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
