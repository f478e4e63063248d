// What the item list, its counts and its orders read of one item, kept between store changes.
#pragma once

#include "calendar/Calendar.h"
#include "model/WarrantyItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <vector>

class ModelContext;
class WarrantyEvaluator;

struct ItemFacts {
    WarrantyItem* item = nullptr;
    QUuid id;
    QString title;
    QUuid categoryId; // null without a category record
    bool active = true;
    WarrantyStatus status = WarrantyStatus::valid;
    double expiryKey = 0; // instants in milliseconds, as the core's orders compare them
    double purchaseKey = 0;
    double totalCost = 0;
    // The searched fields joined with blanks and case-folded (accents kept); filled on first search.
    mutable QString foldedSearchText;
    mutable bool searchTextReady = false;
};

// Every item's facts at one instant, refreshed only for the items a change touched. The answers
// are those of the item's own rules at that instant: a new day needs setNow().
class ItemFactsIndex
{
public:
    ItemFactsIndex(ModelContext* context, const Calendar& calendar);

    void setNow(const QDateTime& now);
    const QDateTime& now() const { return m_now; }
    const Calendar& calendar() const { return m_calendar; }
    ModelContext* context() const { return m_context; }

    // Reads every item of the context again.
    void rebuild();
    // Refreshes the facts of these items (gone ones are dropped, new ones added).
    void refresh(const QSet<QUuid>& ids);

    const ItemFacts* find(const QUuid& id) const;
    const std::vector<ItemFacts>& all() const { return m_facts; }
    // The store's order of items, as the query gives it.
    QList<WarrantyItem*> items() const;

    // The text the list's search looks in: title, brand, vendor, serial, manufacturer, receipt
    // text and the tags' names, absent ones left out, joined with one blank.
    static QString searchText(const WarrantyItem& item);
    const QString& foldedSearchText(const ItemFacts& facts) const;

private:
    void fill(ItemFacts& facts, WarrantyItem* item) const;
    static void fillWith(WarrantyEvaluator& evaluator, ItemFacts& facts, WarrantyItem* item);
    void reindex();

    ModelContext* m_context;
    Calendar m_calendar;
    QDateTime m_now;
    std::vector<ItemFacts> m_facts;
    QHash<QUuid, size_t> m_byId;
};
