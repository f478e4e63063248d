// The kind of a repair case.
#include "model/RepairCaseKind.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Maps each repair case kind to the French text that serves both as its stored value and as its
// translation key. rawValue() and localizedName() read the same row, so rewording a text affects
// saved cases and translations alike.
const Row& row(RepairCaseKind kind)
{
    // Indexed by the enumerator's number, so the rows keep the enum's order: insuranceClaim is 2
    // and takes the third row.
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Réparation") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Sinistre de garantie") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Sinistre d’assurance") }, // U+2019 apostrophe
    };
    return rows[int(kind)];
}
} // namespace

template <> const QList<RepairCaseKind>& allCases<RepairCaseKind>()
{
    static const QList<RepairCaseKind> cases { RepairCaseKind::repair, RepairCaseKind::warrantyClaim,
        RepairCaseKind::insuranceClaim };
    return cases;
}

QString rawValue(RepairCaseKind kind)
{
    return row(kind).raw;
}

QString localizedName(RepairCaseKind kind)
{
    return L(row(kind).key);
}
