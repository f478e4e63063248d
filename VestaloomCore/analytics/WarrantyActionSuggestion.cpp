// One recommended action for an item.
#include "analytics/WarrantyActionSuggestion.h"

// Lists the action kinds, gives each its text, and turns an integer back into a priority. The list
// is built on the first call and shared afterwards; a new kind must be added to it by hand.
template <> const QList<WarrantyActionKind>& allCases<WarrantyActionKind>()
{
    static const QList<WarrantyActionKind> cases { WarrantyActionKind::expiringSoon, WarrantyActionKind::renewal,
        WarrantyActionKind::openReceipt, WarrantyActionKind::contactVendor, WarrantyActionKind::reportIssue };
    return cases;
}

QString rawValue(WarrantyActionKind kind)
{
    switch (kind) {
    case WarrantyActionKind::expiringSoon:
        return QStringLiteral("expiringSoon");
    case WarrantyActionKind::renewal:
        return QStringLiteral("renewal");
    case WarrantyActionKind::openReceipt:
        return QStringLiteral("openReceipt");
    case WarrantyActionKind::contactVendor:
        return QStringLiteral("contactVendor");
    // Leaves the switch so that the function ends in a return on every path.
    case WarrantyActionKind::reportIssue:
        break;
    }
    return QStringLiteral("reportIssue");
}

std::optional<WarrantyActionPriority> warrantyActionPriority(int rawValue)
{
    // Relies on the raw values running from 0 to 2 without a gap: 1 gives high, -1 and 3 give
    // nothing.
    if (rawValue < int(WarrantyActionPriority::normal) || rawValue > int(WarrantyActionPriority::urgent))
        return std::nullopt;
    return WarrantyActionPriority(rawValue);
}
