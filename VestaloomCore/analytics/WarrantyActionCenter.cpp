// The recommended actions of one item, most urgent first.
#include "analytics/WarrantyActionCenter.h"

#include "base/CoreStrings.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "text/TextKit.h"

#include <QCoreApplication>
#include <algorithm>

namespace
{

// Builds one item's suggestions from five independent rules, each adding to a single local list
// that is sorted at the end. Coverage days come from the item, renewal days are counted here
// between calendar days, and both pass through priorityFor; the receipt, vendor and claim rules
// add undated entries of normal priority. The two dated rules share this window, both ends
// included: day 0 and day 90 give a suggestion, day 91 does not.
constexpr qint64 kWindowDays = 90;

// Callers have already limited the count to 0 through kWindowDays. Day 7 is urgent, days 8 and 30
// are high, day 31 is normal.
WarrantyActionPriority priorityFor(qint64 days)
{
    if (days < 8)
        return WarrantyActionPriority::urgent;
    if (days < 31)
        return WarrantyActionPriority::high;
    return WarrantyActionPriority::normal;
}

bool isFilled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Priority first; then the earlier due date, an undated suggestion counting as due at the most
// distant future; then the identifier's plain text.
bool comesFirst(const WarrantyActionSuggestion& a, const WarrantyActionSuggestion& b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    if (a.dueDate && b.dueDate) {
        if (*a.dueDate != *b.dueDate)
            return *a.dueDate < *b.dueDate;
    } else if (a.dueDate || b.dueDate) {
        // Exactly one side is dated here, so swapping the arguments flips the answer, as a sort
        // requires. Two undated suggestions, like two equal dates, go on to the identifiers.
        return a.dueDate.has_value();
    }
    return a.id < b.id;
}

} // namespace

namespace WarrantyActionCenter
{

QList<WarrantyActionSuggestion> suggestions(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    const QUuid itemID = item.id();
    const QString prefix = TextKit::uuidText(itemID);
    const qint64 days = item.daysRemaining(now, calendar);
    QList<WarrantyActionSuggestion> result;

    if (days >= 0 && days <= kWindowDays) {
        const QString detail = days == 0 ? L(QT_TRANSLATE_NOOP("VestaloomCore", "La couverture expire aujourd’hui."))
                                         : LP("La couverture expire dans %n jour(s).", {}, days);
        result.append({ prefix + QStringLiteral("-expiration"), itemID, WarrantyActionKind::expiringSoon,
            priorityFor(days), L(QT_TRANSLATE_NOOP("VestaloomCore", "Garantie à vérifier")), detail,
            item.effectiveExpirationDate(calendar) });
    }

    // Both ends are cut to the start of their day so that hours do not matter: at 23:00, a renewal
    // at 09:00 tomorrow is 1 day away.
    const QDateTime today = calendar.startOfDay(now);
    for (const WarrantyExtension* extension : item.extensions()) {
        const std::optional<QDateTime> next = extension->nextRenewalDate();
        if (!extension->isRenewable() || !next)
            continue;
        const QDateTime renewalDay = calendar.startOfDay(*next);
        const qint64 renewalDays
            = today.isValid() && renewalDay.isValid() ? calendar.daysBetween(today, renewalDay) : 0;
        if (renewalDays < 0 || renewalDays > kWindowDays)
            continue;
        const QString provider = extension->provider();
        // No separate wording for 0 days: "dans 0 jour(s)".
        const QString detail = provider.isEmpty()
            ? LP("Renouvellement dans %n jour(s).", {}, renewalDays)
            : LP("%1 : renouvellement dans %n jour(s).", { provider }, renewalDays);
        // The extension's own UUID keeps several renewals of one item apart. The due date keeps
        // its stored time, so two renewals on the same day still sort by hour.
        result.append({ prefix + QStringLiteral("-renewal-") + TextKit::uuidText(extension->id()), itemID,
            WarrantyActionKind::renewal, priorityFor(renewalDays),
            L(QT_TRANSLATE_NOOP("VestaloomCore", "Renouvellement à prévoir")), detail, *next });
    }

    // Present bytes, even empty ones, are a receipt; the document is not loaded to know it.
    if (item.hasValue(WarrantyItem::ReceiptData))
        result.append({ prefix + QStringLiteral("-receipt"), itemID, WarrantyActionKind::openReceipt,
            WarrantyActionPriority::normal, L(QT_TRANSLATE_NOOP("VestaloomCore", "Consulter la facture")),
            L(QT_TRANSLATE_NOOP("VestaloomCore", "Le justificatif est disponible dans la fiche.")), std::nullopt });

    // A vendor row must offer a phone or an e-mail; without a row, a free vendor text will do.
    const Vendor* vendor = item.vendorEntity();
    const bool reachable
        = vendor ? isFilled(vendor->phone()) || isFilled(vendor->email()) : !item.vendorName().isEmpty();
    if (reachable)
        result.append({ prefix + QStringLiteral("-vendor"), itemID, WarrantyActionKind::contactVendor,
            WarrantyActionPriority::normal, L(QT_TRANSLATE_NOOP("VestaloomCore", "Contacter le vendeur")),
            item.vendorName(), std::nullopt });

    // Day 0 still counts as covered and there is no upper limit: with 400 days left this entry
    // appears, while the expiry one does not.
    if (days >= 0)
        result.append({ prefix + QStringLiteral("-claim"), itemID, WarrantyActionKind::reportIssue,
            WarrantyActionPriority::normal, L(QT_TRANSLATE_NOOP("VestaloomCore", "Déclarer une panne")),
            L(QT_TRANSLATE_NOOP("VestaloomCore", "Préparer les informations de garantie à transmettre au SAV.")),
            std::nullopt });

    // The order of the rules above does not show in the result: the undated entries share priority
    // and prefix, so they come out as claim, receipt, vendor, after a dated entry of normal
    // priority.
    std::stable_sort(result.begin(), result.end(), comesFirst);
    return result;
}

} // namespace WarrantyActionCenter
