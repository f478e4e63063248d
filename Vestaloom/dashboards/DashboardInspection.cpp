#include "dashboards/DashboardInspection.h"

#include "analytics/LifecycleAdvice.h"
#include "dashboards/DashboardRows.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <algorithm>
#include <functional>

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

QList<WarrantyItem*> listedItems(
    const DashboardParkReading& park, const ItemFactsIndex& facts, const OptionalSelection& selection)
{
    using Entry = DashboardParkReading::Entry;
    std::function<bool(const Entry&)> matches;
    if (!selection) {
        matches = [](const Entry& e) { return e.facts->status != WarrantyStatus::valid; };
    } else {
        switch (selection->kind) {
        case Kind::all:
            matches = [](const Entry&) { return true; };
            break;
        case Kind::status:
            matches = [&](const Entry& e) { return e.facts->status == selection->status; };
            break;
        case Kind::expirationWindow:
            matches = [&](const Entry& e) { return e.daysRemaining >= 0 && e.daysRemaining <= selection->number; };
            break;
        case Kind::replacementWindow:
            if (selection->number == DashboardParkReading::replacementMonths) {
                matches = [](const Entry& e) { return e.replacementDue; };
            } else {
                matches = [window = LifecycleAdvice::ReplacementWindow(int(selection->number), park.now,
                               facts.calendar())](const Entry& e) { return window.includes(*e.facts); };
            }
            break;
        case Kind::category:
            matches = [&](const Entry& e) { return e.facts->categoryName == selection->name; };
            break;
        case Kind::brand: {
            // "Sans marque" stands for the empty brand name: looked up once, not once per item.
            const bool noBrand = selection->name == DashboardRows::noBrandName();
            matches = [&, noBrand](const Entry& e) {
                const QString& name = e.facts->brandName;
                return name == selection->name || (noBrand && name.isEmpty());
            };
            break;
        }
        }
    }
    QList<WarrantyItem*> listed;
    for (const Entry& e : park.byExpiration)
        if (matches(e))
            listed.append(e.facts->item);
    return listed;
}

} // namespace DashboardInspection
