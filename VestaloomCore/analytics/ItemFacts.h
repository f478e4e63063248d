// What lists, counts, orders and dashboards read of one item, kept between store changes.
#pragma once

#include "calendar/Calendar.h"
#include "model/WarrantyItem.h"

#include <QCollatorSortKey>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QUuid>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ModelContext;
class PersistentModel;
class StandardTextOrder;
class WarrantyEvaluator;
struct ChangeNotice;

// The values of one item that depend on its records and the calendar, not on the day: a new day
// only re-derives the statuses from them (see ItemStatusRule), without reading the records.
struct ItemFacts {
    static constexpr qint64 kNoInstant = std::numeric_limits<qint64>::min();
    static constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();

    WarrantyItem* item = nullptr;
    QUuid id;
    QString title;
    QUuid categoryId; // null without a category record
    QString categoryName; // the category record's name, else the stored text
    QString brandName; // the brand record's name, else the stored text
    bool active = true;
    WarrantyStatus status = WarrantyStatus::valid; // at the index's instant
    QDateTime expiry; // the effective expiry
    qint64 expiryInstant = kNoInstant; // milliseconds; kNoInstant when the expiry is invalid
    qint64 expiryDay = kNoDay; // julian day of the expiry in the calendar
    // Start of the day (milliseconds, kNoInstant when it has none) of the next renewal of each
    // renewable extension that has one.
    std::vector<qint64> renewalDays;
    double expiryKey = 0; // instants in milliseconds, as the core's orders compare them
    double purchaseKey = 0;
    int purchaseYear = 0;
    double purchasePrice = 0; // an absent price counts 0
    double totalCost = 0;
    double insuredValue = 0; // replacement value, else purchase price, else 0
    // Purchase plus the category's lifespan, and its year in the calendar; none without a lifespan.
    std::optional<QDateTime> replacement;
    qint64 replacementInstant = kNoInstant; // milliseconds; kNoInstant without a valid replacement
    int replacementYear = 0;
    bool hasWarranties = false;
    bool hasReceipt = false;
    bool hasSerialNumber = false; // present and not empty
    bool hasManufacturer = false;
    // The records the names and the search text were read from: a change of one of them
    // concerns the items that read it, and no other.
    const PersistentModel* categoryRecord = nullptr;
    const PersistentModel* brandRecord = nullptr;
    const PersistentModel* vendorRecord = nullptr;
    const PersistentModel* manufacturerRecord = nullptr;
    quint64 revision = 0; // changes with every reading of the item
    // The searched fields joined with blanks and case-folded (accents kept).
    mutable QString foldedSearchText;
    mutable bool searchTextReady = false;
    // The title's place among every title of the index in the localised standard order (equal
    // for titles the order holds equal); -1 until ItemFactsIndex::prepareTitleRanks or
    // takeTitleRanksAhead gives it.
    mutable int titleRank = -1;
};

// The statuses and day counts of kept facts at one instant: the same answers as the item's own
// rules, from integers, with the day count computed once per distinct expiry day.
class ItemStatusRule
{
public:
    ItemStatusRule(const QDateTime& now, const Calendar& calendar);

    WarrantyStatus status(const ItemFacts& facts);
    qint64 daysRemaining(const ItemFacts& facts);

private:
    qint64 countDays(const ItemFacts& facts);

    QDateTime m_now;
    Calendar m_calendar;
    QDateTime m_today;
    bool m_plain = false; // today is a valid instant: integers answer every comparison
    qint64 m_todayInstant = 0;
    qint64 m_horizonInstant = 0;
    qint64 m_todayDay = 0;
    bool m_missingRenewalDue = false; // what a renewal day without an instant compares as
    bool m_missingExpiryPast = false;
    std::vector<qint64> m_nearDays; // by expiry day around today; kUnknown until counted
    std::unordered_map<qint64, qint64> m_farDays;
};

// Every item's facts at one instant, refreshed only for the items a change touched. The answers
// are those of the item's own rules at that instant.
class ItemFactsIndex
{
public:
    ItemFactsIndex(ModelContext* context, const Calendar& calendar);

    // A new instant re-derives the statuses from the kept facts.
    void setNow(const QDateTime& now);
    const QDateTime& now() const { return m_now; }
    const Calendar& calendar() const { return m_calendar; }
    ModelContext* context() const { return m_context; }

    // Reads every item of the context again.
    void rebuild();
    // Refreshes the facts of these items (gone ones are dropped, new ones added).
    void refresh(const QSet<QUuid>& ids);

    // What a change notice did to the facts.
    struct Change {
        QSet<QUuid> touched; // items refreshed
        bool all = false; // every item was read again
        QSet<QString> others; // entities other than items that changed
        // The facts of the touched items the index held, as they stood before (none when `all`):
        // what a tally kept over the facts takes out before it puts in the items' facts now.
        std::vector<ItemFacts> previous;
        bool itemsChanged() const { return all || !touched.isEmpty(); }
    };
    // Refreshes the items a notice names, and those a changed record concerns: a warranty, an
    // extension or a contract its items; a category its items; a brand, vendor, maker or tag
    // only the names and search texts of its items. A notice the index cannot place (a record
    // without its object) rebuilds every item in one pass.
    Change apply(const ChangeNotice& notice);

    const ItemFacts* find(const QUuid& id) const;
    // False when some identifier is held by two items: find() gives one of them.
    bool holdsEachIdOnce() const { return size_t(m_byId.size()) == m_facts.size(); }
    // Changes whenever facts are added, removed or moved: while it stays, a pointer to a fact
    // still points to that item's facts.
    quint64 layout() const { return m_layout; }
    const std::vector<ItemFacts>& all() const { return m_facts; }
    // The store's order of items, as the query gives it.
    QList<WarrantyItem*> items() const;

    // The text the list's search looks in: title, brand, vendor, serial, manufacturer, receipt
    // text and the tags' names, absent ones left out, joined with one blank.
    static QString searchText(const WarrantyItem& item);
    const QString& foldedSearchText(const ItemFacts& facts) const;
    // Folds every search text on a worker thread, so that the first search costs what the others
    // do; a fold asked for before the worker is done waits for it.
    void foldSearchTextsAhead();

    // Gives every fact its title's rank in the given order. The titles met are kept in order with
    // their collation keys, so that after a change only new titles are put into place.
    void prepareTitleRanks(const StandardTextOrder& order) const;
    // How many titles the ranks are kept for: held ones, and at most a bounded number of others.
    size_t keptTitleCount() const { return m_rankedTitles.size(); }
    // Works out every title's rank on a worker thread, so that ordering the whole park compares
    // numbers instead of collating titles, without keeping the titles' keys. Only while no ranks
    // were prepared; the ranks are given by takeTitleRanksAhead once the worker is done.
    void rankTitlesAhead();
    // Gives the ranks the worker has worked out, if it is done, to the facts that still stand
    // where they stood with the same titles; the others keep no rank.
    void takeTitleRanksAhead() const;
    // The worker's ranking, for whoever must wait for it (tests).
    QFuture<void> titleRanksAhead() const { return QFuture<void>(m_titleRanksAhead); }

private:
    static void fillWith(WarrantyEvaluator& evaluator, ItemFacts& facts, WarrantyItem* item);
    void fill(WarrantyEvaluator& evaluator, ItemStatusRule& rule, ItemFacts& facts, WarrantyItem* item);
    static void fillNames(ItemFacts& facts, const WarrantyItem& item);
    void refreshNames(const QSet<QUuid>& ids);
    void reindex();
    void takeFoldsAhead() const;

    struct FoldsAhead {
        std::vector<QUuid> ids;
        std::vector<quint64> revisions;
        std::vector<QString> texts;
        QLocale locale;
    };

    ModelContext* m_context;
    Calendar m_calendar;
    QDateTime m_now;
    std::vector<ItemFacts> m_facts;
    QHash<QUuid, size_t> m_byId;
    struct RankedTitle {
        QString title;
        QCollatorSortKey key;
    };
    mutable std::vector<RankedTitle> m_rankedTitles; // every distinct title met, in order
    mutable QHash<QString, int> m_titleRanks;
    mutable QString m_rankLocale;
    quint64 m_revision = 0;
    quint64 m_layout = 0;
    mutable QFuture<std::shared_ptr<FoldsAhead>> m_foldsAhead;
    mutable bool m_foldingAhead = false;
    struct TitleRanksAhead {
        quint64 layout = 0;
        std::vector<QString> titles; // by fact
        std::vector<int> ranks;
        QString locale;
    };
    mutable QFuture<std::shared_ptr<TitleRanksAhead>> m_titleRanksAhead;
};
