// The item list of a main window: one row per displayed item, identified by the item's id.
#pragma once

#include "models/ItemListFilter.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QList>
#include <QUuid>
#include <vector>

class LiveItemIndex;

// Rows follow the criteria (destination, search, order, saved search) and the store: a change of
// criteria recomputes the list (a destination's list is filtered from the whole index kept in the
// order, a search keystroke from the destination's list, neither sorts again; a text that contains
// an earlier one filters that one's matches only) and removes or inserts the rows that differ when
// they make a few ranges, else resets; a store change moves, inserts, removes or refreshes only the
// rows of the items it touched (one item whose place changes moves). Display texts are built in
// data(), so only the rows a view draws pay for them. The rows are computed when first read:
// criteria set before that (a window's restored destination) cost no list of their own.
class ItemListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        StatusRole, // WarrantyStatus as int
        SymbolRole, // the category's symbol name
        HasExtensionRole,
        AlertLabelRole, // text or invalid
        BrandLineRole,
        TagsLineRole, // text or invalid
        ExpiryLineRole,
        RowIdentifierRole, // "vestaloom.item.row." and the title (MainWindowIds::itemRow)
    };

    explicit ItemListModel(LiveItemIndex* live, QObject* parent = nullptr);
    ~ItemListModel() override;

    // Starts ordering the whole index on the pool, for rows first read a moment later on this
    // thread: a window builds its other columns meanwhile. The rows must be read before the facts
    // can change (before the window's event loop runs again): reading them takes the order.
    void prepareOrder();

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for the index of every row at each layout: answered without the base
    // class's round of virtual calls.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The roles of one item's row, for every list that draws item rows.
    static QVariant rowData(const WarrantyItem& item, int role, const Calendar& calendar);
    // The row of the item of that title in any list of item rows (a proxy too); invalid when none is.
    static QModelIndex rowTitled(const QAbstractItemModel& model, const QString& title);

    void setCriteria(const ItemListCriteria& criteria);
    const ItemListCriteria& criteria() const { return m_criteria; }

    QUuid idAt(int row) const { return rows().value(row); }
    int rowOf(const QUuid& id) const;
    const QList<QUuid>& ids() const { return rows(); }
    WarrantyItem* itemAt(int row) const;

private:
    const QList<QUuid>& rows() const;
    void onItemsChanged(const QSet<QUuid>& touched, bool all);
    QList<QUuid> compute(bool reuseOrderedBase);
    const std::vector<const ItemFacts*>& sortedIndex();
    void takePreparedOrder();
    void placeTouchedInSortedIndex(const QSet<QUuid>& touched);
    const std::vector<quint32>& matchingBaseRows(const QString& foldedNeedle);
    void forgetSearches();
    void applyDiff(const QList<QUuid>& next, const QSet<QUuid>& touched);
    bool changeByRanges(const QList<QUuid>& next);
    // A save that leaves every touched item at its row redraws those rows alone; false, nothing
    // done, otherwise.
    bool redrawInPlace(const QSet<QUuid>& touched);
    // A few touched items: their rows alone are removed, moved, inserted and redrawn.
    bool moveTouchedRows(const QList<QUuid>& next, const QSet<QUuid>& touched);

    LiveItemIndex* m_live;
    ItemListCriteria m_criteria;
    QList<QUuid> m_rows;
    // The destination's list in order, before the search, for the next keystroke.
    QList<QUuid> m_orderedBase;
    bool m_baseValid = false;
    // Every item of the index in the list's order, kept while the facts stay where they are.
    std::vector<const ItemFacts*> m_sorted;
    quint64 m_sortedLayout = 0;
    ItemSort m_sortedBy = ItemSort::expiration;
    // The order prepareOrder started, with the layout and the order it was started for.
    QFuture<std::vector<const ItemFacts*>> m_preparedOrder;
    quint64 m_preparedLayout = 0;
    ItemSort m_preparedBy = ItemSort::expiration;
    bool m_computed = false;

    // The folded search text of each row of m_orderedBase, and the rows matching the last texts
    // typed, each text containing the ones before it. Both hold until the base or the index
    // changes: views into the index's facts, positions into the base.
    struct Matches {
        QString needle;
        std::vector<quint32> rows;
    };
    std::vector<QStringView> m_baseTexts;
    const ItemFacts* m_textsFrom = nullptr;
    std::vector<Matches> m_matches;
};
