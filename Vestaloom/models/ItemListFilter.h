// Which items the list shows for a destination, a search text, an order and a saved search.
#pragma once

#include "analytics/ItemFacts.h"
#include "models/ItemSort.h"
#include "models/SidebarDestination.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class SavedItemFilter;
class StandardTextOrder;

struct ItemListCriteria {
    std::optional<SidebarDestination> destination { SidebarDestination::Kind::all };
    QString searchText; // as typed: never trimmed
    ItemSort sort = ItemSort::expiration;
    const SavedItemFilter* activeSavedFilter = nullptr;
};

namespace ItemListFilter
{
// The item belongs to the destination (an absent one counts as `all`); the retired/active base
// list is applied by filtered().
bool matchesDestination(const ItemFacts& facts, const std::optional<SidebarDestination>& destination);
bool inBaseList(const ItemFacts& facts, const std::optional<SidebarDestination>& destination);
// Locale-aware, case-insensitive containment; accents count; an empty text matches everything.
bool matchesSearch(const ItemFactsIndex& index, const ItemFacts& facts, const QString& foldedNeedle);
bool matchesSearch(QStringView foldedText, const QString& foldedNeedle);
QString foldNeedle(const QString& searchText);

// Whether a comes before b in the order; every order ends on the title then the id.
bool precedes(const ItemFacts& a, const ItemFacts& b, ItemSort sort, const StandardTextOrder& titles);
// Sorts in that order, with the same answers as precedes().
void sort(QList<const ItemFacts*>& facts, ItemSort sort, const StandardTextOrder& titles);

// The list shown: the saved search's own result when one is active (re-sorted unless its order
// is the list's or by title), else base list → destination → search, in the order.
QList<const ItemFacts*> filtered(const ItemFactsIndex& index, const ItemListCriteria& criteria);
} // namespace ItemListFilter

// The sidebar's counts of the "Équipements" section and of each category.
struct SidebarCounts {
    int all = 0;
    int expiring = 0;
    int expired = 0;
    int renewal = 0;
    int retired = 0;
    QHash<QUuid, int> activeByCategory;

    static SidebarCounts of(const ItemFactsIndex& index);
    // Counts the item in (`by` 1) or out (-1).
    void count(const ItemFacts& facts, int by);
    friend bool operator==(const SidebarCounts&, const SidebarCounts&) = default;
};
