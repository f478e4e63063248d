// Which all-day events the calendar synchronisation keeps in the user's calendar.
#include "plans/WarrantyCalendarPlanner.h"

#include "base/CoreStrings.h"
#include "calendar/Calendar.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "plans/WidgetDeepLink.h"
#include "text/TextKit.h"

namespace WarrantyCalendarPlanner
{

namespace
{

// U+00B7 with a space on each side.
const QString kSeparator = QStringLiteral(" \u00B7 ");

// The item's link is parsed once for all its events; each adds only its query.
std::optional<QUrl> eventUrl(const QUrl& itemLink, const QString& event)
{
    QUrl url = itemLink;
    // Strict parsing makes the URL invalid when the query is malformed, and the check below then
    // returns nothing, which makes the callers leave out that one event.
    url.setQuery(QStringLiteral("event=") + event, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

QList<WarrantyCalendarEventPlan> plans(const QList<VestaloomSchemaV5::WarrantyItem*>& items)
{
    return plans(items, Calendar::current());
}

QList<WarrantyCalendarEventPlan> plans(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const Calendar& calendar)
{
    QList<WarrantyCalendarEventPlan> result;
    for (const WarrantyItem* item : items) {
        if (!item->isActive())
            continue;
        const QUrl itemLink(WidgetDeepLink::item(item->id()).urlText(), QUrl::StrictMode);
        const QString expiryTitle = LP("Fin de garantie \u00B7 %1", { item->title() });
        const QString itemNotes = item->brandName() + kSeparator + item->categoryName();
        // Used as given for the expiry and for the renewals; warranties have a lead day of their
        // own.
        const QList<qint64> leadDays = item->alertLeadDays();

        // Without lead days only the expiry event is left out: warranties and renewals are still
        // planned, the renewals then without alarms.
        if (!leadDays.isEmpty()) {
            if (const std::optional<QUrl> url = eventUrl(itemLink, QStringLiteral("expiration")))
                result.append({ *url, expiryTitle, itemNotes, item->effectiveExpirationDate(calendar), leadDays });
        }

        for (const DeviceWarranty* warranty : item->warranties()) {
            // The identifier keeps the URLs of several warranties of one item apart and stays the
            // same from run to run, which lets obsoleteURLs() recognise the event.
            const std::optional<QUrl> url
                = eventUrl(itemLink, QStringLiteral("warranty-") + TextKit::uuidText(warranty->id()));
            if (!url)
                continue;
            // The notes fall back to brand and category when the provider has no name.
            const QString notes = warranty->providerName().isEmpty() ? itemNotes : warranty->providerName();
            // A warranty without a lead day still gets its event, with an empty alarm list; it
            // does not take over the item's lead days.
            QList<qint64> alerts;
            if (const std::optional<qint64> days = warranty->alertLeadDays())
                alerts.append(*days);
            result.append({ *url, expiryTitle, notes, warranty->endDate(), alerts });
        }

        for (const WarrantyExtension* extension : item->extensions()) {
            const std::optional<QDateTime> renewal = extension->nextRenewalDate();
            // Both are required: a renewal date on an extension that is not renewable gives no
            // event.
            if (!extension->isRenewable() || !renewal)
                continue;
            const std::optional<QUrl> url
                = eventUrl(itemLink, QStringLiteral("renewal-") + TextKit::uuidText(extension->id()));
            if (!url)
                continue;
            result.append(
                { *url, LP("Renouvellement \u00B7 %1", { item->title() }), extension->provider(), *renewal, leadDays });
        }
    }
    return result;
}

QSet<QString> obsoleteURLs(const QSet<QString>& among, const QList<WarrantyCalendarEventPlan>& activePlans)
{
    QSet<QString> planned;
    planned.reserve(activePlans.size());
    // URLs are matched as exact text, so those in `among` must be in this same fully encoded form
    // to count as planned.
    for (const WarrantyCalendarEventPlan& plan : activePlans)
        planned.insert(plan.url.toString(QUrl::FullyEncoded));
    QSet<QString> obsolete;
    // Text without a readable scheme gives an empty one and is passed over. With expiration and
    // one renewal stored but only expiration planned, the renewal's URL alone is returned.
    for (const QString& url : among)
        if (WidgetDeepLink::schemeOf(url) == WidgetDeepLink::scheme() && !planned.contains(url))
            obsolete.insert(url);
    return obsolete;
}

} // namespace WarrantyCalendarPlanner
