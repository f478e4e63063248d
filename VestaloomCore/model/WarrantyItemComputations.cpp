// The warranty computations of an item: expiry, status, totals, names and warning labels.
#include "base/CoreStrings.h"
#include "base/VestaloomClock.h"
#include "model/Brand.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace
{

// A month count the calendar cannot take is treated like a date the calendar cannot give.
std::optional<QDateTime> addingMonths(const Calendar& calendar, qint64 months, const QDateTime& instant)
{
    if (!instant.isValid() || months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        return std::nullopt;
    std::optional<QDateTime> result = calendar.addingMonths(int(months), instant);
    if (result && !result->isValid())
        return std::nullopt;
    return result;
}

// Month counts come from imports and hand edits: a sum must not overflow.
qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

constexpr int statusHorizonDays = 30;

// Signed calendar days from `today` (a start of day) to the day of `expiry`; 0 without a day.
qint64 daysUntil(const QDateTime& today, const QDateTime& expiry, const Calendar& calendar)
{
    const QDateTime expiryDay = calendar.startOfDay(expiry);
    if (!today.isValid() || !expiryDay.isValid())
        return 0;
    return calendar.daysBetween(today, expiryDay);
}

// The status an expiry gives when its calendar day lies so far from the day of `now` that no
// count of days can come near the horizon. An offset from UTC is under a day, so a start of day
// lies within a day of its wall midnight and a day count differs from the difference of dates
// by at most four days (so valid past 40 days ahead, expired before 10 days back); the margins
// cover that with room to spare. Nothing near the horizon, nor for dates outside years 1000 to
// 9999: the caller counts the days then.
std::optional<WarrantyStatus> statusFarFromToday(
    const QDateTime& now, const QDateTime& expiry, const Calendar& calendar)
{
    static const qint64 firstDay = QDate(1000, 1, 1).toJulianDay();
    static const qint64 lastDay = QDate(9999, 12, 31).toJulianDay();
    const qint64 today = calendar.date(now).toJulianDay();
    const qint64 expiryDay = calendar.date(expiry).toJulianDay();
    if (today < firstDay || today > lastDay || expiryDay < firstDay || expiryDay > lastDay)
        return std::nullopt;
    if (expiryDay - today >= statusHorizonDays + 10)
        return WarrantyStatus::valid;
    if (expiryDay - today <= -10)
        return WarrantyStatus::expired;
    return std::nullopt;
}

} // namespace

namespace VestaloomSchemaV5
{

ItemCategory WarrantyItem::category() const
{
    return fromRawValue<ItemCategory>(categoryRawValue()).value_or(ItemCategory::other);
}

std::optional<Repairability> WarrantyItem::repairability() const
{
    const std::optional<QString> text = repairabilityRawValue();
    if (!text)
        return std::nullopt;
    return fromRawValue<Repairability>(*text);
}

void WarrantyItem::setRepairability(const std::optional<Repairability>& value)
{
    setRepairabilityRawValue(value ? std::optional<QString>(rawValue(*value)) : std::nullopt);
}

LifecycleStatus WarrantyItem::lifecycle() const
{
    return fromRawValue<LifecycleStatus>(lifecycleRawValue()).value_or(LifecycleStatus::active);
}

qint64 WarrantyItem::totalWarrantyMonths() const
{
    qint64 months = warrantyDurationMonths();
    for (const WarrantyExtension* extension : toManyView<WarrantyExtension>(Extensions))
        months = saturatingSum(months, extension->durationMonths());
    return months;
}

QDateTime WarrantyItem::initialExpirationDate(const Calendar& calendar) const
{
    const QDateTime purchase = purchaseDate();
    return addingMonths(calendar, warrantyDurationMonths(), purchase).value_or(purchase);
}

QDateTime WarrantyItem::initialExpirationDate() const
{
    return initialExpirationDate(Calendar::current());
}

QDateTime WarrantyItem::effectiveExpirationDate(const Calendar& calendar) const
{
    // The related records are read below, one after the other: ask for all of them now.
    prefetchRelated({ { Extensions, WarrantyExtension::DurationMonths }, { Warranties, DeviceWarranty::EndDate },
        { SharedExtensions, SharedWarrantyExtension::EndDate } });
    QDateTime purchase = purchaseDate();
    std::optional<QDateTime> latest;
    const auto consider = [&latest](QDateTime&& candidate) {
        if (candidate.isValid() && (!latest || candidate > *latest))
            latest = std::move(candidate);
    };

    const qint64 months = totalWarrantyMonths();
    if (months >= 1)
        if (std::optional<QDateTime> monthsBased = addingMonths(calendar, months, purchase))
            consider(std::move(*monthsBased));
    for (const DeviceWarranty* warranty : toManyView<DeviceWarranty>(Warranties))
        consider(warranty->endDate());
    for (const SharedWarrantyExtension* contract : toManyView<SharedWarrantyExtension>(SharedExtensions))
        consider(contract->endDate());
    return latest ? std::move(*latest) : std::move(purchase);
}

QDateTime WarrantyItem::effectiveExpirationDate() const
{
    return effectiveExpirationDate(Calendar::current());
}

qint64 WarrantyItem::daysRemaining(const QDateTime& now, const Calendar& calendar) const
{
    return daysUntil(calendar.startOfDay(now), effectiveExpirationDate(calendar), calendar);
}

qint64 WarrantyItem::daysRemaining() const
{
    return daysRemaining(VestaloomClock::now(), Calendar::current());
}

WarrantyStatus WarrantyItem::status(const QDateTime& now, const Calendar& calendar) const
{
    // The start of today and the horizon are worked out when first needed: most items need
    // neither, and building them costs more than the rest of the rule.
    std::optional<QDateTime> today;
    std::optional<QDateTime> horizon;

    // A renewal falling due outranks the expiry: an item whose cover has ended still needs it.
    for (const WarrantyExtension* extension : toManyView<WarrantyExtension>(Extensions)) {
        if (!extension->isRenewable())
            continue;
        const std::optional<QDateTime> next = extension->nextRenewalDate();
        if (!next || !next->isValid())
            continue;
        if (!today)
            today = calendar.startOfDay(now);
        if (!horizon) {
            horizon = calendar.addingDays(statusHorizonDays, *today).value_or(*today);
            if (!horizon->isValid())
                horizon = *today;
        }
        const QDateTime renewalDay = calendar.startOfDay(*next);
        if (renewalDay >= *today && renewalDay <= *horizon)
            return WarrantyStatus::renewalRequired;
    }

    const QDateTime expiry = effectiveExpirationDate(calendar);
    if (const std::optional<WarrantyStatus> clear = statusFarFromToday(now, expiry, calendar))
        return *clear;
    if (!today)
        today = calendar.startOfDay(now);
    // The instant, not its day: an expiry at any time today is not yet expired.
    if (expiry < *today)
        return WarrantyStatus::expired;
    if (daysUntil(*today, expiry, calendar) < statusHorizonDays)
        return WarrantyStatus::expiringSoon;
    return WarrantyStatus::valid;
}

WarrantyStatus WarrantyItem::status() const
{
    return status(VestaloomClock::now(), Calendar::current());
}

double WarrantyItem::totalCost() const
{
    double total = 0;
    for (const WarrantyExtension* extension : toManyView<WarrantyExtension>(Extensions))
        total += extension->cost().value_or(0.0);
    return total + purchasePrice().value_or(0.0);
}

double WarrantyItem::insuredValue() const
{
    if (const std::optional<double> replacement = replacementValue())
        return *replacement;
    return purchasePrice().value_or(0.0);
}

bool WarrantyItem::isActive() const
{
    // Read in place: every dashboard asks this of every item, and a copy of the text per call
    // cost a noticeable share of each pass. Stored texts are almost always an exact raw value;
    // anything else takes the full rule.
    static const QString active = rawValue(LifecycleStatus::active);
    static const QString retired[]
        = { rawValue(LifecycleStatus::sold), rawValue(LifecycleStatus::given), rawValue(LifecycleStatus::discarded) };
    const QVariant& stored = storedValue(LifecycleRawValue);
    if (stored.metaType().id() == QMetaType::QString) {
        const QString& raw = *static_cast<const QString*>(stored.constData());
        if (raw == active)
            return true;
        for (const QString& r : retired)
            if (raw == r)
                return false;
    }
    return lifecycle() == LifecycleStatus::active;
}

std::optional<QDateTime> WarrantyItem::expectedReplacementDate(const Calendar& calendar) const
{
    const VestaloomSchemaV5::EquipmentCategory* row = categoryEntity();
    if (!row)
        return std::nullopt;
    const std::optional<qint64> lifespan = row->expectedLifespanMonths();
    if (!lifespan || *lifespan <= 0)
        return std::nullopt;
    return addingMonths(calendar, *lifespan, purchaseDate());
}

std::optional<QDateTime> WarrantyItem::expectedReplacementDate() const
{
    return expectedReplacementDate(Calendar::current());
}

std::optional<double> WarrantyItem::lifespanProgress(const QDateTime& now, const Calendar& calendar) const
{
    const std::optional<QDateTime> replacement = expectedReplacementDate(calendar);
    if (!replacement)
        return std::nullopt;
    const QDateTime purchase = purchaseDate();
    const qint64 span = purchase.msecsTo(*replacement);
    if (span <= 0)
        return std::nullopt;
    return double(purchase.msecsTo(now)) / double(span);
}

QString WarrantyItem::categoryName() const
{
    if (const VestaloomSchemaV5::EquipmentCategory* row = categoryEntity())
        return row->name();
    return categoryRawValue();
}

QString WarrantyItem::brandName() const
{
    if (const VestaloomSchemaV5::Brand* row = brandEntity())
        return row->name();
    return brand();
}

QString WarrantyItem::vendorName() const
{
    if (const VestaloomSchemaV5::Vendor* row = vendorEntity())
        return row->companyName();
    return vendor().value_or(QString::fromLatin1(""));
}

QString WarrantyItem::categorySymbol() const
{
    if (const VestaloomSchemaV5::EquipmentCategory* row = categoryEntity())
        return row->symbol();
    return symbol(category());
}

QList<qint64> WarrantyItem::alertLeadDayOptions()
{
    return { 0, 2, 7, 30 };
}

std::optional<QString> WarrantyItem::alertLeadDayLabel(qint64 days)
{
    switch (days) {
    case 0:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "Le jour même"));
    case 2:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "2 jours avant"));
    case 7:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "1 semaine avant"));
    case 30:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "1 mois avant"));
    default:
        return std::nullopt;
    }
}

std::optional<QString> WarrantyItem::alertLeadLabel() const
{
    QList<qint64> days = alertLeadDays();
    std::sort(days.begin(), days.end());
    QStringList labels;
    for (qint64 d : days)
        if (const std::optional<QString> label = alertLeadDayLabel(d))
            labels.append(*label);
    if (labels.isEmpty())
        return std::nullopt;
    return labels.join(QStringLiteral(", "));
}

} // namespace VestaloomSchemaV5
