// One recommended action for an item: its kind, its urgency and what to tell the user.
#pragma once

#include "model/ValueEnumeration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// Raw values are the case names.
enum class WarrantyActionKind { expiringSoon, renewal, openReceipt, contactVendor, reportIssue };

template <> const QList<WarrantyActionKind>& allCases<WarrantyActionKind>();
QString rawValue(WarrantyActionKind kind);

// Ordered by raw value: normal (0) < high (1) < urgent (2).
enum class WarrantyActionPriority { normal = 0, high = 1, urgent = 2 };

inline int rawValue(WarrantyActionPriority priority)
{
    return int(priority);
}
std::optional<WarrantyActionPriority> warrantyActionPriority(int rawValue);

struct WarrantyActionSuggestion {
    QString id; // the item's UUID text and a suffix naming the rule
    QUuid itemID;
    WarrantyActionKind kind = WarrantyActionKind::reportIssue;
    WarrantyActionPriority priority = WarrantyActionPriority::normal;
    QString title;
    QString detail;
    std::optional<QDateTime> dueDate; // expiry and renewal suggestions only

    friend bool operator==(const WarrantyActionSuggestion&, const WarrantyActionSuggestion&) = default;
};
