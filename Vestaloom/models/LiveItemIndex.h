// The item facts of the main context, kept in step with its change notices.
#pragma once

#include "analytics/ItemFacts.h"
#include "models/ItemListFilter.h"

#include <QFuture>
#include <QObject>
#include <QSet>

struct ChangeNotice;

// One per context, shared by its windows' lists and its dashboards, so that a change is read once.
// A save, a rollback or another context's save refreshes only the items it names; a change of a
// record the items derive values from (warranties, contracts, categories, names of reference rows)
// refreshes every item in one pass.
class LiveItemIndex : public QObject
{
    Q_OBJECT
public:
    // The context's index, made on first use (in `calendar`) and owned by the context.
    static LiveItemIndex& of(ModelContext* context, const Calendar& calendar);

    // The context's live item of that identifier: found through the context's index when it has
    // one that holds it, else by a search of the context (an item it does not hold yet).
    static WarrantyItem* findItem(ModelContext& context, const QUuid& id);

    ItemFactsIndex& index() { return m_index; }
    const ItemFactsIndex& index() const { return m_index; }
    ModelContext* context() const { return m_index.context(); }

    // Re-reads every item (at a new instant when given), as after a day change.
    void reload(const std::optional<QDateTime>& now = std::nullopt);
    // Re-derives the statuses at another instant, without reading the records again.
    void setNow(const QDateTime& now);
    // Reads and folds the texts of the list's and the global search on a worker, in a context of
    // its own on the container, so that their first keystroke costs what the others do while the
    // window's thread only notes which items it wants. Once per index; a search asked for before
    // works too, folding what it needs itself, and an item read again since keeps its own fold.
    // Left to the caller, so that it waits for the window's launch.
    void foldSearchTextsAhead();
    // The worker's reading, for whoever must wait for it (tests, the end of the program).
    QFuture<void> searchTextsFolded() const { return m_foldsAhead; }
    // Applies one change notice; public for callers that learn of changes another way.
    void apply(const ChangeNotice& notice);
    // The sidebar's counts over the kept facts: counted once, then kept in step with each change
    // of a few items.
    const SidebarCounts& counts() const;

signals:
    // Sent before itemsChanged, for tallies kept over the facts: `previous`, the facts the index
    // held of the touched items as they stood (none when `all`).
    void factsReplaced(const std::vector<ItemFacts>& previous, const QSet<QUuid>& touched, bool all);
    // `all`: every item may have changed; else only `touched`.
    void itemsChanged(const QSet<QUuid>& touched, bool all);
    // Records other than items changed (entity names), for the reference counts and queries.
    void recordsChanged(const QSet<QString>& entities);

private:
    LiveItemIndex(ModelContext* context, const Calendar& calendar);

    void announce(const ItemFactsIndex::Change& change);

    ItemFactsIndex m_index;
    mutable std::optional<SidebarCounts> m_counts;
    bool m_foldedAhead = false;
    QFuture<void> m_foldsAhead;
};
