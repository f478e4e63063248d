// An item's coverage at one date in one calendar, for the rules that go over many items.
#include "analytics/WarrantyEvaluator.h"

#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"

#include <limits>

namespace
{

// The item's total months as WarrantyItem sums them: a sum that would overflow stays at the bound.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // The builtin returns true on overflow, which needs two operands of the same sign, so the sign
    // of b alone tells which bound was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

WarrantyEvaluator::WarrantyEvaluator(const QDateTime& now, const Calendar& calendar)
    : m_now(now)
    , m_memo(calendar)
    , m_today(calendar.startOfDay(now))
{
    // When the days cannot be added, the horizon falls back to today, and status() then accepts
    // only renewals due today. The check below is separate because the optional may hold an
    // invalid date.
    m_horizon = calendar.addingDays(statusHorizonDays, m_today).value_or(m_today);
    if (!m_horizon.isValid())
        m_horizon = m_today;
}

QDateTime WarrantyEvaluator::purchaseDateOf(const WarrantyItem& item)
{
    return item.purchaseDate();
}

QDateTime WarrantyEvaluator::effectiveExpirationDate(
    const WarrantyItem& item, const QDateTime& purchase, CalendarMemo& memo)
{
    std::optional<QDateTime> latest;
    const auto consider = [&latest](const QDateTime& candidate) {
        // Invalid dates are dropped here, so the sources below need no check of their own.
        if (candidate.isValid() && (!latest || candidate > *latest))
            latest = candidate;
    };
    // The related lists are walked in place: copying them for every item of a long list costs
    // more than the rule itself.
    qint64 months = item.warrantyDurationMonths();
    // The list yields base pointers and static_cast checks nothing at run time: this holds only
    // while the relation contains nothing but WarrantyExtension rows.
    for (const PersistentModel* extension : item.toMany(WarrantyItem::Extensions))
        months = saturatingAdd(months, static_cast<const WarrantyExtension*>(extension)->durationMonths());
    // A total below one month offers no candidate. With 24 months and an extension of 12, a
    // purchase on 15 January gives 15 January three years later, unless a warranty or contract
    // ends later still.
    if (months >= 1)
        if (const std::optional<QDateTime> monthsBased = memo.addingMonths(months, purchase))
            consider(*monthsBased);
    // End dates are read where they are stored; only the latest is copied.
    const auto considerStored = [&consider](const QVariant& stored) {
        // constData() may be read as a QDateTime only when the variant holds exactly that type.
        // Anything else is converted, and a failed conversion gives an invalid date, which
        // consider() ignores.
        if (stored.metaType() == QMetaType::fromType<QDateTime>())
            consider(*static_cast<const QDateTime*>(stored.constData()));
        else
            consider(qvariant_cast<QDateTime>(stored));
    };
    for (const PersistentModel* warranty : item.toMany(WarrantyItem::Warranties))
        considerStored(warranty->valueInPlace(DeviceWarranty::EndDate));
    for (const PersistentModel* contract : item.toMany(WarrantyItem::SharedExtensions))
        considerStored(contract->valueInPlace(SharedWarrantyExtension::EndDate));
    // With no candidate at all, coverage ends on the purchase date.
    return latest.value_or(purchase);
}

qint64 WarrantyEvaluator::daysRemaining(const QDateTime& effectiveExpiry)
{
    const QDate expiryDay = m_memo.date(effectiveExpiry);
    if (!expiryDay.isValid() || !m_today.isValid())
        return 0;
    // The count depends only on the expiry's calendar day, and many items share one.
    const qint64 key = expiryDay.toJulianDay();
    // Counts can be kept by day alone because they all start from the same m_today and use the
    // same calendar.
    if (const auto found = m_daysByExpiryDay.find(key); found != m_daysByExpiryDay.end())
        return found->second;
    const QDateTime start = calendar().startOfDay(effectiveExpiry);
    const qint64 days = start.isValid() ? calendar().daysBetween(m_today, start) : 0;
    m_daysByExpiryDay.emplace(key, days);
    return days;
}

// Renewals are tested first, so an item already expired still answers renewalRequired when one of
// its renewable extensions falls due between today and the horizon. One such extension is enough.
WarrantyStatus WarrantyEvaluator::status(const WarrantyItem& item, const QDateTime& effectiveExpiry)
{
    for (const PersistentModel* model : item.toMany(WarrantyItem::Extensions)) {
        const auto* extension = static_cast<const WarrantyExtension*>(model);
        if (!extension->isRenewable())
            continue;
        const std::optional<QDateTime> next = extension->nextRenewalDate();
        if (!next || !next->isValid())
            continue;
        const QDateTime renewalDay = m_memo.startOfDay(*next);
        if (renewalDay >= m_today && renewalDay <= m_horizon)
            return WarrantyStatus::renewalRequired;
    }
    // Compares with the first instant of today, so coverage that ended earlier today is not yet
    // expired.
    if (effectiveExpiry < m_today)
        return WarrantyStatus::expired;
    // Strictly below the horizon: an expiry exactly statusHorizonDays away is still valid, whereas
    // a renewal on the horizon day counts as due.
    if (daysRemaining(effectiveExpiry) < statusHorizonDays)
        return WarrantyStatus::expiringSoon;
    return WarrantyStatus::valid;
}

std::optional<QDateTime> WarrantyEvaluator::expectedReplacementDate(const WarrantyItem& item)
{
    const EquipmentCategory* row = item.categoryEntity();
    return row ? expectedReplacementDate(row, item.purchaseDate()) : std::nullopt;
}

std::optional<QDateTime> WarrantyEvaluator::expectedReplacementDate(
    const EquipmentCategory* category, const QDateTime& purchase)
{
    if (!category)
        return std::nullopt;
    // A lifespan that is absent, zero or negative gives no replacement date.
    const std::optional<qint64> lifespan = category->expectedLifespanMonths();
    if (!lifespan || *lifespan <= 0)
        return std::nullopt;
    return m_memo.addingMonths(*lifespan, purchase);
}
