/*
 * Works out the rows behind the dashboard's charts and its recent list from the park's facts. Each
 * function is a pass over facts already read, followed where needed by a sort with a tie-break on
 * names, so that equal figures do not appear in the arbitrary order of a hash. The results hold
 * copies of names and sums, except activeItems and recentItems, which return pointers to what the
 * facts own or refer to.
 */
#include "dashboards/DashboardRows.h"

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "dashboards/DashboardPark.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QHash>
#include <algorithm>
#include <vector>

using VestaloomSchemaV5::WarrantyItem;

namespace DashboardRows
{

// The pointers lead into the vector passed in: they hold only until it is changed or destroyed.
QList<const ItemFacts*> activeItems(const std::vector<ItemFacts>& facts)
{
    QList<const ItemFacts*> active;
    active.reserve(qsizetype(facts.size()));
    for (const ItemFacts& f : facts)
        if (f.active)
            active.append(&f);
    return active;
}

QList<StatusCount> statusCounts(const DashboardParkReading& park)
{
    QList<StatusCount> rows;
    // One row per status, even at zero. The count below uses the status value as the row's index,
    // so allCases must list the statuses in the order of their values, from 0.
    for (WarrantyStatus s : allCases<WarrantyStatus>())
        rows.append({ s, 0 });
    // Only active items count here. The entries may still be unordered, since the sums do not
    // depend on it.
    for (const DashboardParkReading::Entry& e : park.byExpiration)
        if (e.facts->active)
            ++rows[int(e.facts->status)].count;
    return rows;
}

namespace
{
// Sums by name. The names the facts read from one record share that record's text: they are
// gathered by the text's address first, and only the distinct texts are hashed by their letters.
template <class Value, class ValueOf>
QHash<QString, Value> sumByName(const QList<const ItemFacts*>& facts, QString ItemFacts::*name, ValueOf value)
{
    QHash<std::pair<const QChar*, qsizetype>, qsizetype> slotOf;
    std::vector<std::pair<const QString*, Value>> groups;
    for (const ItemFacts* f : facts) {
        const QString& text = f->*name;
        // Address and length together identify a shared text. The addresses stay valid for this
        // pass because the facts are only read.
        const std::pair<const QChar*, qsizetype> key(text.constData(), text.size());
        auto slot = slotOf.find(key);
        if (slot == slotOf.end()) {
            slot = slotOf.insert(key, qsizetype(groups.size()));
            groups.emplace_back(&text, Value());
        }
        groups[size_t(*slot)].second += value(*f);
    }
    // Equal names stored at different addresses meet here: groups "Cuisine" 3 and "Cuisine" 2
    // become one sum of 5.
    QHash<QString, Value> sums;
    for (const auto& [text, sum] : groups)
        sums[*text] += sum;
    return sums;
}
} // namespace

QList<NamedCount> categoryCounts(const QList<const ItemFacts*>& facts)
{
    const QHash<QString, qint64> counts
        = sumByName<qint64>(facts, &ItemFacts::categoryName, [](const ItemFacts&) { return qint64(1); });
    QList<NamedCount> rows;
    rows.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        rows.append({ it.key(), it.value() });
    const StandardTextOrder order;
    std::sort(rows.begin(), rows.end(), [&](const NamedCount& a, const NamedCount& b) {
        // Largest count first, equal counts by name.
        return a.count != b.count ? a.count > b.count : order.lessThan(a.name, b.name);
    });
    return rows;
}

QString noBrandName()
{
    return appText("Sans marque");
}

QList<NamedAmount> brandValues(const QList<const ItemFacts*>& facts)
{
    // Summed by the stored name; the empty name joins "Sans marque" afterwards.
    QHash<QString, double> sums
        = sumByName<double>(facts, &ItemFacts::brandName, [](const ItemFacts& f) { return f.totalCost; });
    // Qt treats a null and an empty string as equal, so this finds both.
    if (const auto unnamed = sums.constFind(QString()); unnamed != sums.cend()) {
        // Copied first, as removing the entry invalidates the iterator.
        const double amount = *unnamed;
        sums.remove(QString());
        // Added, not assigned: a brand stored as "Sans marque" with 80 and unnamed items worth 120
        // give one row of 200.
        sums[noBrandName()] += amount;
    }
    QList<NamedAmount> rows;
    rows.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rows.append({ it.key(), it.value() });
    const StandardTextOrder order;
    std::sort(rows.begin(), rows.end(), [&](const NamedAmount& a, const NamedAmount& b) {
        return a.amount != b.amount ? a.amount > b.amount : order.lessThan(a.name, b.name);
    });
    // Cut after the sort, so the brands left out are those with the smallest amounts; they are not
    // gathered in a row of their own.
    if (rows.size() > brandLimit)
        rows.resize(brandLimit);
    return rows;
}

QList<WarrantyItem*> recentItems(const std::vector<ItemFacts>& facts, int count)
{
    QList<WarrantyItem*> recent;
    if (count < 1)
        return recent;
    // A bounded insertion keeps the pass linear for a large park; an item bought before the last
    // one kept is passed over without comparing titles.
    using WarrantyItemOrdering::ItemOrder;
    const StandardTextOrder titles;
    const auto before = [&](const ItemFacts* a, const ItemFacts* b) {
        return WarrantyItemOrdering::precedes(*a, *b, ItemOrder::purchaseDescending, titles);
    };
    QList<const ItemFacts*> kept;
    // One place more than is kept, for the moment between the insertion and the removal of the
    // last item.
    kept.reserve(count + 1);
    for (const ItemFacts& f : facts) {
        // The list is full and the item would come last. With count 2 and keys 9 and 7 kept, a key
        // of 5 is skipped, while 8 goes between them and pushes 7 out. Only an item with the last
        // one's key or a later one needs the full comparison.
        if (kept.size() == count && (f.purchaseKey < kept.back()->purchaseKey || !before(&f, kept.back())))
            continue;
        kept.insert(std::upper_bound(kept.begin(), kept.end(), &f, before), &f);
        if (kept.size() > count)
            kept.removeLast();
    }
    recent.reserve(kept.size());
    for (const ItemFacts* f : kept)
        recent.append(f->item);
    return recent;
}

} // namespace DashboardRows
