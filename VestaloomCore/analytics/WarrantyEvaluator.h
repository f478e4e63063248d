// An item's coverage at one date in one calendar, for the rules that go over many items.
#pragma once

#include "analytics/CalendarMemo.h"
#include "calendar/Calendar.h"
#include "model/WarrantyStatus.h"

#include <QDateTime>
#include <optional>
#include <unordered_map>

namespace VestaloomSchemaV5
{
class EquipmentCategory;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Gives the same answers as WarrantyItem's own rules (effective expiry, days remaining, status,
// expected replacement), made for a pass over a whole list: the start of today and the status
// horizon are computed once, the expiry once per item instead of twice per status, the day count
// once per distinct expiry day, and every calendar addition goes through CalendarMemo.
class WarrantyEvaluator
{
public:
    // Days ahead within which a warranty reads as expiring soon.
    static constexpr int statusHorizonDays = 30;

    WarrantyEvaluator(const QDateTime& now, const Calendar& calendar);

    const QDateTime& now() const { return m_now; }
    const Calendar& calendar() const { return m_memo.calendar(); }
    CalendarMemo& memo() { return m_memo; }

    QDateTime effectiveExpirationDate(const VestaloomSchemaV5::WarrantyItem& item)
    {
        return effectiveExpirationDate(item, m_memo);
    }
    // The same rule for passes that need no date (sorting by expiry).
    static QDateTime effectiveExpirationDate(const VestaloomSchemaV5::WarrantyItem& item, CalendarMemo& memo)
    {
        return effectiveExpirationDate(item, purchaseDateOf(item), memo);
    }
    // The same with the item's purchase date already read.
    static QDateTime effectiveExpirationDate(
        const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& purchase, CalendarMemo& memo);
    // From the item's effective expiry, as computed above.
    qint64 daysRemaining(const QDateTime& effectiveExpiry);
    WarrantyStatus status(const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& effectiveExpiry);
    WarrantyStatus status(const VestaloomSchemaV5::WarrantyItem& item)
    {
        return status(item, effectiveExpirationDate(item));
    }
    std::optional<QDateTime> expectedReplacementDate(const VestaloomSchemaV5::WarrantyItem& item);
    // The same from the item's category record (none without one) and purchase date.
    std::optional<QDateTime> expectedReplacementDate(
        const VestaloomSchemaV5::EquipmentCategory* category, const QDateTime& purchase);

private:
    static QDateTime purchaseDateOf(const VestaloomSchemaV5::WarrantyItem& item);

    QDateTime m_now;
    CalendarMemo m_memo;
    QDateTime m_today;
    QDateTime m_horizon;
    std::unordered_map<qint64, qint64> m_daysByExpiryDay; // julian day of the expiry → days remaining
};
