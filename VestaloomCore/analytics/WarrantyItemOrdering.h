// The orders of item lists: by title, expiry, purchase or value, ties broken by title then identifier.
#pragma once

#include "calendar/Calendar.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <vector>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

class StandardTextOrder;
struct ItemFacts;
class ItemFactsIndex;

// Every comparator answers whether `a` comes before `b`; all are strict weak orders for the
// standard sorts, and all rest on one comparison (precedes below): the order's key, then the
// title in the localised standard order (only canonically equal titles tie, so titles that differ
// in letter case do not), then the identifier's canonical upper-case text. The tie-break never
// reverses with a descending key. Dates compare as instants to the millisecond; amounts as
// doubles, an amount that is not a number counting below every other.
//
// The comparators compute their keys on every call, as a comparator must; sort() computes each
// item's key once and gives the same order.
namespace WarrantyItemOrdering
{

// What one item is ordered by.
struct SortKey {
    double key = 0; // instant in milliseconds, or amount; 0 for the order by title
    QString title;
    QUuid id;
};

// A strict total order on the orders' keys: not-a-number below everything, equal to itself.
int compareKeys(double a, double b);

// The one comparison of every item order. `titles` may hold the localised order of a long pass;
// without it TextKit compares the titles (same answers).
bool precedes(const SortKey& a, const SortKey& b, bool descending, const StandardTextOrder* titles = nullptr);

// Canonical text order of two identifiers (-1, 0 or 1) without building their texts.
int compareIdentifiers(const QUuid& a, const QUuid& b);

bool titleThenIdentifier(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b);
bool byTitle(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b);

// Earlier effective expiry first, computed with a calendar of its own.
class ExpirationOrder
{
public:
    explicit ExpirationOrder(const Calendar& calendar)
        : m_calendar(calendar)
    {
    }
    bool operator()(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b) const;

private:
    Calendar m_calendar;
};

// byExpiration(a, b) reads the current calendar for each item; byExpiration(calendar) returns a
// comparator holding its own copy of the given one. An object, so that both forms share the name
// and `byExpiration` can still be handed to a sort.
struct ByExpiration {
    bool operator()(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b) const;
    ExpirationOrder operator()(const Calendar& calendar) const { return ExpirationOrder(calendar); }
};
inline constexpr ByExpiration byExpiration {};

// Later effective expiry first (current calendar).
bool byExpirationDescending(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b);
// Most recent purchase first.
bool byPurchaseDescending(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b);
// Larger total cost first.
bool byValueDescending(const VestaloomSchemaV5::WarrantyItem* a, const VestaloomSchemaV5::WarrantyItem* b);

enum class ItemOrder { title, expiration, expirationDescending, purchaseDescending, valueDescending };

// Sorts a whole list (stable) in the order of the matching comparator, the expiry orders with the
// given calendar.
void sort(QList<VestaloomSchemaV5::WarrantyItem*>& items, ItemOrder order, const Calendar& calendar);

// The same orders over kept facts (the expiry in the index's calendar). Titles compare through
// their ranks where both have one (ItemFactsIndex::prepareTitleRanks, takeTitleRanksAhead), with
// the same answers; sort() gives every fact its rank first.
double factKey(const ItemFacts& facts, ItemOrder order);
bool precedes(const ItemFacts& a, const ItemFacts& b, ItemOrder order, const StandardTextOrder& titles);
void sort(QList<const ItemFacts*>& facts, ItemOrder order, const ItemFactsIndex& index);
// The same, titles compared through their ranks where every item of a key has one, else through
// collation keys made once per title.
void sort(QList<const ItemFacts*>& facts, ItemOrder order, const StandardTextOrder& titles);

// What the orders over facts read of one item, copied: records that can be sorted on another
// thread while the facts change on their own (a rank of -1: none).
struct OrderRecord {
    double key = 0;
    int titleRank = -1;
    QString title;
    QUuid id;
};
OrderRecord orderRecord(const ItemFacts& facts, ItemOrder order);
// The same answers as precedes() over the facts the records were copied from.
bool precedes(const OrderRecord& a, const OrderRecord& b, ItemOrder order, const StandardTextOrder& titles);
// The records' places (indexes) in the order sort() gives their facts, with the same answers.
std::vector<quint32> sortedPlaces(
    const std::vector<OrderRecord>& records, ItemOrder order, const StandardTextOrder& titles);

} // namespace WarrantyItemOrdering
