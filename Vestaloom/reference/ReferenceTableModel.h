// The rows of one reference table: every record of the kind, searched and sorted on keys made once.
#pragma once

#include "reference/ReferenceSortKey.h"
#include "reference/ReferenceTableSpec.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QFuture>
#include <QLocale>
#include <QTimer>
#include <vector>

struct ChangeNotice;

// Each row keeps its searched texts folded for case; each sorted column keeps, per row, the rank
// of its sort key (collation keys of texts) among all rows, made once after the rows are read. So
// a keystroke is one pass over folded texts and a change of order one sort over ranks, whatever
// the number of records. The displayed rows are the rows in the current order whose folded texts
// contain the folded search text; ties of the order fall back to the table's initial order, then
// to the fetch order.
//
// The model follows the main context: a save or rollback that touches the kind reads the rows
// again (a reset); one that touches the searched relation refolds; any other redraws.
class ReferenceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ReferenceTableModel(AppServices& services, ReferenceTableSpec spec, QObject* parent = nullptr);

    const ReferenceTableSpec& spec() const { return m_spec; }
    AppServices& services() const { return m_services; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    PersistentModel* recordAt(int row) const;
    QUuid idAt(int row) const;
    // The displayed row of the id; -1 when the search hides it or it does not exist.
    int rowOf(const QUuid& id) const;
    int totalCount() const { return int(m_rows.size()); }

    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    const QList<ReferenceSortOrder>& order() const { return m_order; }
    void setOrder(const QList<ReferenceSortOrder>& order);
    // A click on a header: a sortable column comes first (ascending), or turns round when it
    // already is; the others keep breaking ties. Other columns change nothing.
    void clickColumn(int column);

    // Reads every record again.
    void reload();

signals:
    void searchChanged(const QString& text);
    void orderChanged();
    // After every change of the displayed rows (a reset of the model).
    void rowsReplaced();

private:
    struct Row {
        PersistentModel* record = nullptr;
    };

    void readRows();
    // The ids of every row, read at the first look for one: opening a table needs none.
    void ensureIds() const;
    void foldRows();
    // Reads the searched texts of the rows up to `upTo` (rounded up to a whole slice) and starts
    // folding them.
    void readTexts(size_t upTo);
    void ensureFolded();
    void ensureKeys(int column);
    void sortRows();
    void filterRows();
    bool rowContains(size_t row, QStringView needle) const;
    void replaceDisplayed(const std::function<void()>& change);
    void noticeArrived(const ChangeNotice& notice);

    AppServices& m_services;
    ReferenceTableSpec m_spec;
    QCollator m_collator;
    std::vector<Row> m_rows;
    mutable std::vector<QUuid> m_ids; // per row once read, else empty
    // The folded searched texts of a slice of rows, one after the other, each closed by a
    // separator no text holds; ends[i] is where the slice's row i's texts end (row i + 1's begin).
    // Made on workers, one per slice, as the rows' texts are read; taken at the first search.
    struct Folded {
        QString text;
        std::vector<qsizetype> ends;
    };
    // The searched texts of a slice of rows, in row order; ends[i] is how many end with its row i.
    struct Read {
        std::vector<QString> texts;
        std::vector<qsizetype> ends;
    };
    static Folded fold(const Read& read, const QLocale& locale);
    std::vector<QFuture<Folded>> m_folding; // per slice read, in order
    size_t m_rowsRead = 0; // rows whose texts are read
    QTimer m_textReading; // active until every row's texts are read
    std::vector<Folded> m_folded; // per slice of rows, once taken
    // Per row: whether it holds m_matchedNeedle; a longer needle that contains it only needs
    // looking for in those rows.
    std::vector<char> m_matches;
    QString m_matchedNeedle;
    bool m_matchesValid = false;
    std::vector<bool> m_keyed; // per column: ranks made for every row
    std::vector<std::vector<int>> m_ranks; // per column, per row: the place of its key, ties equal
    std::vector<int> m_sorted; // indices of m_rows in the current order
    std::vector<int> m_displayed; // the sorted rows the search keeps
    QString m_search;
    QList<ReferenceSortOrder> m_order;
};
