// Which local notifications remind the user of the warranties, and when.
#include "plans/WarrantyNotificationPlanner.h"

#include "base/CoreStrings.h"
#include "calendar/Calendar.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "plans/WidgetDeepLink.h"
#include "text/TextKit.h"

#include <algorithm>
#include <limits>

namespace WarrantyNotificationPlanner
{

namespace
{

// The replacement text in appendPlans() says "dans un mois", so the two must change together.
constexpr qint64 kEndOfLifeLeadDays = 30;

// The anchor moved back n calendar days; nothing when the calendar cannot say.
std::optional<QDateTime> leadDate(const QDateTime& anchor, qint64 days, const Calendar& calendar)
{
    // The range is checked before the cast to int. The lower bound is -max and not min, because
    // negating the smallest int would overflow. A negative count within the range moves the date
    // past the anchor.
    if (!anchor.isValid() || days > std::numeric_limits<int>::max() || days < -std::numeric_limits<int>::max())
        return std::nullopt;
    return calendar.addingDays(-int(days), anchor);
}

// std::unique drops only neighbouring repeats, hence the sort first: 30, 7, 30 becomes 7, 30. The
// lead day is part of the expiry and renewal identifiers, so a repeat would give two plans with
// the same one.
QList<qint64> distinctAscending(QList<qint64> days)
{
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

} // namespace

QString dayPhrase(qint64 days, const char* verbKey)
{
    QString when;
    if (days == 0) {
        when = L("aujourd’hui");
    } else if (days > 0 && days <= std::numeric_limits<int>::max()) {
        // The count goes through the table so that a translation may choose its plural form.
        when = LP("dans %n jour(s)", {}, days);
    } else {
        // Negative counts and those beyond int skip the plural choice and are written as plain
        // digits: -3 gives "-3" in place of %n.
        when = L("dans %n jour(s)").replace(QLatin1String("%n"), QString::number(days));
    }
    return L(verbKey) + QLatin1Char(' ') + when;
}

// Collects candidates without looking at the time, so the result can be kept and passed to
// appendPlans() with different instants. Reminders whose date cannot be computed are left out one
// by one, and the others stay.
ItemReminders reminders(const WarrantyItem& item, const Calendar& calendar)
{
    // The identifier and title are filled in even for an inactive item; only its list stays empty.
    ItemReminders result { item.id(), item.title(), {} };
    if (!item.isActive())
        return result;
    std::vector<ItemReminder>& out = result.reminders;
    const QList<qint64> leadDays = distinctAscending(item.alertLeadDays());

    const QDateTime expiry = item.effectiveExpirationDate(calendar);
    // With an expiry on 31 March and lead days 7 and 30, the reminders fire on 24 March and 1
    // March, in that order; sorting by date comes later.
    for (const qint64 n : leadDays) {
        if (const std::optional<QDateTime> fire = leadDate(expiry, n, calendar))
            out.push_back({ ItemReminder::Kind::expiry, n, *fire, {}, {} });
    }

    for (const DeviceWarranty* warranty : item.warranties()) {
        const std::optional<qint64> n = warranty->alertLeadDays();
        // No lead day means no reminder for this warranty; the item's lead days do not stand in
        // for it.
        if (!n)
            continue;
        if (const std::optional<QDateTime> fire = leadDate(warranty->endDate(), *n, calendar))
            out.push_back({ ItemReminder::Kind::warranty, *n, *fire, warranty->id(), warranty->providerName() });
    }

    // An item without an expected replacement date gets no such reminder.
    if (const std::optional<QDateTime> replacement = item.expectedReplacementDate(calendar)) {
        if (const std::optional<QDateTime> fire = leadDate(*replacement, kEndOfLifeLeadDays, calendar))
            out.push_back({ ItemReminder::Kind::replacement, kEndOfLifeLeadDays, *fire, {}, {} });
    }

    // Lead day outside, extension inside: an item's renewals come grouped by lead day.
    const QList<WarrantyExtension*> extensions = item.extensions();
    // Lead days 7 and 30 with extensions A and B give A7, B7, A30, B30. An item without lead days
    // gets no renewal reminder.
    for (const qint64 n : leadDays) {
        for (const WarrantyExtension* extension : extensions) {
            const std::optional<QDateTime> renewal = extension->nextRenewalDate();
            if (!extension->isRenewable() || !renewal)
                continue;
            if (const std::optional<QDateTime> fire = leadDate(*renewal, n, calendar))
                out.push_back({ ItemReminder::Kind::renewal, n, *fire, extension->id(), extension->provider() });
        }
    }
    return result;
}

void appendPlans(QList<WarrantyNotificationPlan>& plans, const ItemReminders& item, const QDateTime& now)
{
    // Leaves before any text is looked up or built when nothing is still to fire; an empty list
    // ends here too.
    if (std::none_of(item.reminders.cbegin(), item.reminders.cend(),
            [&](const ItemReminder& reminder) { return reminder.fireDate > now; }))
        return;
    const QString expiringTitle = L("Garantie bientôt expirée");
    const QString itemId = TextKit::uuidText(item.itemId);
    const QString link = WidgetDeepLink::item(item.itemId).urlText();
    const QString& title = item.title;
    for (const ItemReminder& reminder : item.reminders) {
        // A reminder due exactly at `now` counts as past.
        if (reminder.fireDate <= now)
            continue;
        const qint64 n = reminder.leadDays;
        switch (reminder.kind) {
        case ItemReminder::Kind::expiry:
            // The lead day ends the identifier because one item can have several expiry reminders.
            plans.append(
                { QStringLiteral("Vestaloom.expiry.") + itemId + QLatin1Char('.') + QString::number(n), expiringTitle,
                    LP("La garantie de %1 %2.", { title, dayPhrase(n, "expire") }), reminder.fireDate, link });
            break;
        case ItemReminder::Kind::warranty: {
            // Without a provider name the item's title fills both places in the sentence.
            const QString& provider = reminder.provider.isEmpty() ? title : reminder.provider;
            // A warranty gives at most one reminder, so its own identifier is enough without a
            // lead day.
            plans.append({ QStringLiteral("Vestaloom.warranty.") + TextKit::uuidText(reminder.reference), expiringTitle,
                LP("La garantie %1 pour %2 %3.", { provider, title, dayPhrase(n, "expire") }), reminder.fireDate,
                link });
            break;
        }
        case ItemReminder::Kind::replacement:
            plans.append({ QStringLiteral("Vestaloom.replacement.") + itemId, L("Fin de vie approchante"),
                LP("%1 atteint sa durée de vie attendue dans un mois.", { title }), reminder.fireDate, link });
            break;
        case ItemReminder::Kind::renewal:
            // Needs both the extension and the lead day, since each extension can be announced
            // once per lead day.
            plans.append({ QStringLiteral("Vestaloom.renew.") + TextKit::uuidText(reminder.reference) + QLatin1Char('.')
                    + QString::number(n),
                L("Renouvellement à prévoir"),
                LP("Le contrat %1 pour %2 %3.", { reminder.provider, title, dayPhrase(n, "arrive à échéance") }),
                reminder.fireDate, link });
            break;
        }
    }
}

QList<WarrantyNotificationPlan> plans(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    QList<WarrantyNotificationPlan> result;
    for (const WarrantyItem* item : items)
        appendPlans(result, reminders(*item, calendar), now);
    // Items are appended one after another, so their dates are mixed until this sort over the
    // whole list.
    order(result);
    return result;
}

void order(QList<WarrantyNotificationPlan>& plans)
{
    std::stable_sort(
        plans.begin(), plans.end(), [](const WarrantyNotificationPlan& a, const WarrantyNotificationPlan& b) {
            // The identifier decides between equal instants, which keeps the order independent of
            // the order of the items. It compares as text, so for one item ".30" comes before
            // ".7".
            if (a.fireDate != b.fireDate)
                return a.fireDate < b.fireDate;
            return a.identifier < b.identifier;
        });
}

} // namespace WarrantyNotificationPlanner
