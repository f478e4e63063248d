/*
 * Turns a dashboard selection into a heading and into the list of items behind it. Both functions
 * switch on the selection's kind, and an absent selection has its own case: the points of
 * attention. The list is one filtering pass over the park's entries, so it keeps their order and
 * sorts nothing. It is therefore by expiry only if the reading passed in is already ordered.
 */
#include "dashboards/DashboardInspection.h"

#include "analytics/LifecycleAdvice.h"
#include "dashboards/DashboardRows.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <algorithm>
#include <vector>

using VestaloomSchemaV5::WarrantyItem;
using Kind = DashboardSelection::Kind;

namespace DashboardInspection
{

QString title(const OptionalSelection& selection)
{
    if (!selection)
        return appText("Points d’attention");
    switch (selection->kind) {
    case Kind::all:
        return appText("Tous les appareils");
    case Kind::status:
        return localizedName(selection->status);
    case Kind::expirationWindow:
        return appText("Expiration sous %lld jours", { QString::number(selection->number) });
    case Kind::replacementWindow:
        return appText("À remplacer sous 12 mois");
    case Kind::category:
        return appText("Catégorie") + QStringLiteral(" : ") + selection->name;
    case Kind::brand:
        return appText("Marque") + QStringLiteral(" : ") + selection->name;
    }
    return {};
}

namespace
{
using Entry = DashboardParkReading::Entry;

// Keeps the order of the entries and returns the items behind them, not copies of them.
template <class Matches> QList<WarrantyItem*> collect(const std::vector<Entry>& entries, Matches matches)
{
    // Gathered where room for every item is only reserved, then copied once at its size: a list
    // grown item by item would move most of a large park several times.
    std::vector<WarrantyItem*> found;
    found.reserve(entries.size());
    for (const Entry& e : entries)
        if (matches(e))
            found.push_back(e.facts->item);
    return QList<WarrantyItem*>(found.cbegin(), found.cend());
}
} // namespace

QList<WarrantyItem*> listedItems(
    const DashboardParkReading& park, const ItemFactsIndex& facts, const OptionalSelection& selection)
{
    const std::vector<Entry>& entries = park.byExpiration;
    // Tested before the switch, which reads through the optional and needs a value in it.
    if (!selection)
        return collect(entries, [](const Entry& e) { return e.facts->status != WarrantyStatus::valid; });
    switch (selection->kind) {
    case Kind::all:
        return collect(entries, [](const Entry&) { return true; });
    case Kind::status:
        return collect(entries, [&](const Entry& e) { return e.facts->status == selection->status; });
    case Kind::expirationWindow:
        // Both ends count: for a number of 30, items with 0 and 30 days left are listed, those
        // with -1 (expired) or 31 are not.
        return collect(
            entries, [&](const Entry& e) { return e.daysRemaining >= 0 && e.daysRemaining <= selection->number; });
    case Kind::replacementWindow:
        // The reading already holds the answer for its own 12 months in each entry; another length
        // has to be worked out from the forecasts.
        if (selection->number == DashboardParkReading::replacementMonths)
            return collect(entries, [](const Entry& e) { return e.replacementDue; });
        // The window is built once, in the capture, and serves the whole pass. It takes the
        // reading's instant rather than the current time, so it agrees with the entries' other
        // figures.
        return collect(entries,
            [window = LifecycleAdvice::ReplacementWindow(int(selection->number), park.now, facts.calendar())](
                const Entry& e) { return window.includes(*e.facts); });
    case Kind::category:
        return collect(entries, [&](const Entry& e) { return e.facts->categoryName == selection->name; });
    case Kind::brand: {
        // "Sans marque" stands for the empty brand name: looked up once, not once per item.
        const bool noBrand = selection->name == DashboardRows::noBrandName();
        // Mirrors brandValues, which merges both groups under one row: selecting "Sans marque"
        // lists items with no brand and items whose stored brand is that very text.
        return collect(entries, [&, noBrand](const Entry& e) {
            const QString& name = e.facts->brandName;
            return name == selection->name || (noBrand && name.isEmpty());
        });
    }
    }
    return {};
}

} // namespace DashboardInspection
