// The dashboard analyses: vulnerability groups, the monthly timeline of warranty events, the coverage budget.
#include "analytics/DashboardInsights.h"

#include "analytics/ItemFacts.h"
#include "analytics/WarrantyEvaluator.h"
#include "base/CoreStrings.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "text/TextKit.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

namespace
{

// Walks the map in key order, which is what makes the years ascending. Entries are moved out of
// the map, so its contents must not be used afterwards; both callers build it locally and call
// this last.
BudgetSummary summaryOf(std::map<int, BudgetYear>& byYear)
{
    BudgetSummary summary;
    double covered = 0;
    double uncovered = 0;
    for (auto& [year, entry] : byYear) {
        covered += entry.covered;
        uncovered += entry.uncovered;
        summary.years.append(std::move(entry));
    }
    const double total = covered + uncovered;
    // Covered 300 and uncovered 100 give 0.75. Without the test, years whose prices are all zero
    // would divide 0 by 0 and yield NaN.
    summary.coveredShare = total > 0 ? covered / total : 0.0;
    return summary;
}

} // namespace

namespace DashboardInsights
{

// One pass over the items, each test independent of the others, so the same item can be listed in
// several groups. Within a group the ids keep the order of `items`.
QList<VulnerabilityGroup> vulnerabilities(
    const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    QList<VulnerabilityGroup> groups;
    // The groups are reached below by `int(kind)`, so the kinds must be listed in the order of
    // their numeric values, starting at 0.
    for (VulnerabilityKind kind : allCases<VulnerabilityKind>())
        groups.append({ kind, {} });
    WarrantyEvaluator evaluator(now, calendar);
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        const QUuid id = item->id();
        // Extensions and shared contracts are not device warranties. (The list is looked at in
        // place: copying it for each of many items costs more than the test.)
        if (item->toMany(WarrantyItem::Warranties).isEmpty())
            groups[int(VulnerabilityKind::noWarranty)].itemIDs.append(id);
        if (evaluator.status(*item) == WarrantyStatus::expired)
            groups[int(VulnerabilityKind::allExpired)].itemIDs.append(id);
        // Presence only: empty bytes are a receipt, and the document itself is never loaded.
        if (!item->hasValue(WarrantyItem::ReceiptData))
            groups[int(VulnerabilityKind::noReceipt)].itemIDs.append(id);
        // Not trimmed: a serial number of spaces is present.
        if (const std::optional<QString> serial = item->serialNumber(); !serial || serial->isEmpty())
            groups[int(VulnerabilityKind::noSerialNumber)].itemIDs.append(id);
        if (!item->manufacturer())
            groups[int(VulnerabilityKind::noManufacturer)].itemIDs.append(id);
    }
    return groups;
}

// Collects the item events first, then the contracts, and sorts once at the end. An event exactly
// at `from` is kept.
QList<TimelineEvent> events(
    const QList<WarrantyItem*>& items, const QList<SharedWarrantyExtension*>& sharedExtensions, const QDateTime& from)
{
    // Each text is looked up once per call, not once per event.
    std::optional<QString> kindNames[4];
    const QString renewal = L(QT_TRANSLATE_NOOP("VestaloomCore", "Renouvellement"));
    const QString contract = L(QT_TRANSLATE_NOOP("VestaloomCore", "Contrat de garantie"));
    const QString warrantyPrefix = QStringLiteral("warranty-");
    const QString renewalPrefix = QStringLiteral("renewal-");
    const QString contractPrefix = QStringLiteral("contract-");

    QList<TimelineEvent> result;
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        // Read on the first event that needs it, then reused: an item with nothing ahead never has
        // its title fetched.
        std::optional<QString> title;
        const auto itemTitle = [&] {
            if (!title)
                title = item->title();
            return *title;
        };
        for (const PersistentModel* model : item->toMany(WarrantyItem::Warranties)) {
            // The cast is unchecked and relies on this relationship holding only DeviceWarranty
            // records.
            const auto* warranty = static_cast<const DeviceWarranty*>(model);
            const QDateTime end = warranty->endDate();
            if (!(end >= from))
                continue;
            const WarrantyKind kind = warranty->kind();
            // The kind's numeric value is the index, so `kindNames` needs a slot for each value:
            // with four slots, kinds must stay within 0 to 3.
            std::optional<QString>& kindName = kindNames[int(kind)];
            if (!kindName)
                kindName = localizedName(kind);
            // The prefix keeps ids distinct across the three sorts of event, whatever the record
            // ids are. A warranty end carries no cost, unlike renewals and contracts.
            result.append({ warrantyPrefix + TextKit::uuidText(warranty->id()), end, itemTitle(), *kindName,
                std::nullopt, item->id(), TimelineEventKind::warrantyEnd });
        }
        // Whether the extension is marked renewable plays no part here.
        for (const PersistentModel* model : item->toMany(WarrantyItem::Extensions)) {
            const auto* extension = static_cast<const WarrantyExtension*>(model);
            // One event per extension, at its stored next date: later renewals are not projected,
            // even when the timeline spans several years.
            const std::optional<QDateTime> next = extension->nextRenewalDate();
            if (!next || !(*next >= from))
                continue;
            result.append({ renewalPrefix + TextKit::uuidText(extension->id()), *next, itemTitle(), renewal,
                extension->cost(), item->id(), TimelineEventKind::extensionRenewal });
        }
    }
    // No activity test here, and no item id on the event: a contract is not tied to one item.
    for (const SharedWarrantyExtension* shared : sharedExtensions) {
        const QDateTime end = shared->endDate();
        if (!(end >= from))
            continue;
        result.append({ contractPrefix + TextKit::uuidText(shared->id()), end, shared->contractName(), contract,
            shared->cost(), std::nullopt, TimelineEventKind::sharedContract });
    }
    // Stable, so events at the same instant stay in insertion order, item events before contracts.
    // timeline() depends on this ascending order for its binary searches.
    std::stable_sort(
        result.begin(), result.end(), [](const TimelineEvent& a, const TimelineEvent& b) { return a.date < b.date; });
    return result;
}

// Gathers and sorts the events once, then cuts the sorted list into months by binary search.
QList<TimelineMonth> timeline(const QList<WarrantyItem*>& items,
    const QList<SharedWarrantyExtension*>& sharedExtensions, int monthCount, const QDateTime& from,
    const Calendar& calendar)
{
    if (monthCount < 1)
        return {};
    const QList<TimelineEvent> all = events(items, sharedExtensions, from);
    const QDate day = calendar.date(from);
    // Months start on the 1st, but events start at `from`: with 15 March, the first month covers
    // all of March yet an event of 10 March is absent. If the calendar cannot build the 1st,
    // months are counted from `from` itself.
    const QDateTime first = calendar.makeDate(day.year(), day.month(), 1).value_or(from);

    QList<TimelineMonth> months;
    for (int i = 0; i < monthCount; ++i) {
        // Counted from `first` each time, not from the previous month, so a month that is skipped
        // does not shift those after it.
        const std::optional<QDateTime> start = calendar.addingMonths(i, first);
        if (!start)
            continue;
        // The end is exclusive: an event at midnight on 1 April belongs to April, not to March as
        // well.
        const std::optional<QDateTime> end = calendar.addingMonths(1, *start);
        if (!end)
            continue;
        // The events are sorted: the month's share is one contiguous run of them.
        const auto byDate = [](const TimelineEvent& event, const QDateTime& date) { return event.date < date; };
        const auto begin = std::lower_bound(all.begin(), all.end(), *start, byDate);
        const auto stop = std::lower_bound(begin, all.end(), *end, byDate);
        months.append({ *start, QList<TimelineEvent>(begin, stop) });
    }
    return months;
}

// Adds each active item's price to its purchase year, on the covered or uncovered side according
// to its status at `now`.
BudgetSummary budget(const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    WarrantyEvaluator evaluator(now, calendar);
    std::map<int, BudgetYear> byYear;
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        // Goes through the evaluator's memo, so repeated purchase instants cost little. An invalid
        // purchase date gives year 0, and such items share that entry.
        const int year = evaluator.memo().year(item->purchaseDate());
        // Creates the year on its first item and returns the existing entry afterwards, leaving
        // its sums untouched.
        BudgetYear& entry = byYear.try_emplace(year, BudgetYear { year, 0, 0, {} }).first->second;
        // An item without a price adds nothing to the sums but is still listed in its year.
        const double price = item->purchasePrice().value_or(0.0);
        // Expiring soon and renewal required are still covered.
        if (evaluator.status(*item) == WarrantyStatus::expired)
            entry.uncovered += price;
        else
            entry.covered += price;
        entry.itemIDs.append(item->id());
    }
    return summaryOf(byYear);
}

// Mirrors vulnerabilities(), with the presence tests already settled in the facts. A change to a
// test there must also reach the code that fills the facts, or the two answers diverge.
QList<VulnerabilityGroup> vulnerabilitiesFromFacts(
    const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar)
{
    QList<VulnerabilityGroup> groups;
    for (VulnerabilityKind kind : allCases<VulnerabilityKind>())
        groups.append({ kind, {} });
    ItemStatusRule rule(now, calendar);
    for (const ItemFacts& f : facts) {
        if (!f.active)
            continue;
        if (!f.hasWarranties)
            groups[int(VulnerabilityKind::noWarranty)].itemIDs.append(f.id);
        if (rule.status(f) == WarrantyStatus::expired)
            groups[int(VulnerabilityKind::allExpired)].itemIDs.append(f.id);
        if (!f.hasReceipt)
            groups[int(VulnerabilityKind::noReceipt)].itemIDs.append(f.id);
        if (!f.hasSerialNumber)
            groups[int(VulnerabilityKind::noSerialNumber)].itemIDs.append(f.id);
        if (!f.hasManufacturer)
            groups[int(VulnerabilityKind::noManufacturer)].itemIDs.append(f.id);
    }
    return groups;
}

// The purchase year comes ready-made in each fact, so `calendar` serves only the status rule here.
// To agree with budget(), the facts must have been built with the same calendar.
BudgetSummary budgetFromFacts(const std::vector<ItemFacts>& facts, const QDateTime& now, const Calendar& calendar)
{
    ItemStatusRule rule(now, calendar);
    std::map<int, BudgetYear> byYear;
    for (const ItemFacts& f : facts) {
        if (!f.active)
            continue;
        BudgetYear& entry = byYear.try_emplace(f.purchaseYear, BudgetYear { f.purchaseYear, 0, 0, {} }).first->second;
        if (rule.status(f) == WarrantyStatus::expired)
            entry.uncovered += f.purchasePrice;
        else
            entry.covered += f.purchasePrice;
        entry.itemIDs.append(f.id);
    }
    return summaryOf(byYear);
}

} // namespace DashboardInsights
