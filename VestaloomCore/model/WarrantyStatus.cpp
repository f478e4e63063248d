// The warranty status of an item at a date.
#include "model/WarrantyStatus.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Rows are picked by position, so their order must match the enumerators of WarrantyStatus: valid
// is 0, expiringSoon 1, expired 2, renewalRequired 3. Swapping two rows would swap the raw values,
// names and symbols of those statuses together.
const Row& row(WarrantyStatus status)
{
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Valide"), "checkmark.shield.fill" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Expire bientôt"), "exclamationmark.triangle.fill" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Expirée"), "xmark.shield.fill" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Renouvellement requis"), "arrow.triangle.2.circlepath" },
    };
    return rows[int(status)];
}
} // namespace

// Built on the first call and returned by reference, so callers share one list that lives until
// the program exits.
template <> const QList<WarrantyStatus>& allCases<WarrantyStatus>()
{
    static const QList<WarrantyStatus> cases { WarrantyStatus::valid, WarrantyStatus::expiringSoon,
        WarrantyStatus::expired, WarrantyStatus::renewalRequired };
    return cases;
}

QString rawValue(WarrantyStatus status)
{
    return row(status).raw;
}

QString localizedName(WarrantyStatus status)
{
    return L(row(status).key);
}

QString symbol(WarrantyStatus status)
{
    return row(status).symbol;
}

WarrantyStatusColor color(WarrantyStatus status)
{
    // There is no default case, which lets the compiler warn when a new status has no colour.
    switch (status) {
    case WarrantyStatus::valid:
        return WarrantyStatusColor::green;
    case WarrantyStatus::expiringSoon:
        return WarrantyStatusColor::orange;
    case WarrantyStatus::expired:
        return WarrantyStatusColor::red;
    case WarrantyStatus::renewalRequired:
        return WarrantyStatusColor::purple;
    }
    // Reached only by a value outside the four enumerators.
    return WarrantyStatusColor::green;
}
