#include "dashboards/DashboardInspection.h"

#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyEvaluator.h"
#include "analytics/WarrantyItemOrdering.h"
#include "dashboards/DashboardRows.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QSet>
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

QList<WarrantyItem*> listedItems(const QList<WarrantyItem*>& items, const OptionalSelection& selection,
    const QDateTime& now, const Calendar& calendar)
{
    WarrantyEvaluator evaluator(now, calendar);
    std::function<bool(const WarrantyItem&)> matches;
    QSet<QUuid> replacements;
    if (!selection) {
        matches = [&](const WarrantyItem& i) { return evaluator.status(i) != WarrantyStatus::valid; };
    } else {
        switch (selection->kind) {
        case Kind::all:
            matches = [](const WarrantyItem&) { return true; };
            break;
        case Kind::status:
            matches = [&](const WarrantyItem& i) { return evaluator.status(i) == selection->status; };
            break;
        case Kind::expirationWindow:
            matches = [&](const WarrantyItem& i) {
                const qint64 days = evaluator.daysRemaining(evaluator.effectiveExpirationDate(i));
                return days >= 0 && days <= selection->number;
            };
            break;
        case Kind::replacementWindow:
            for (const ReplacementForecast& f :
                LifecycleAdvice::upcomingReplacements(items, selection->number, now, calendar))
                replacements.insert(f.itemID);
            matches = [&](const WarrantyItem& i) { return replacements.contains(i.id()); };
            break;
        case Kind::category:
            matches = [&](const WarrantyItem& i) { return i.categoryName() == selection->name; };
            break;
        case Kind::brand:
            matches = [&](const WarrantyItem& i) { return DashboardRows::brandDisplayName(i) == selection->name; };
            break;
        }
    }
    QList<WarrantyItem*> listed;
    for (WarrantyItem* item : items)
        if (matches(*item))
            listed.append(item);
    WarrantyItemOrdering::sort(listed, WarrantyItemOrdering::ItemOrder::expiration, calendar);
    return listed;
}

} // namespace DashboardInspection
