// The state of a repair case.
#include "model/RepairCaseStatus.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Maps each repair case state to its French text and decides which states end a case. The text is
// both the value stored in cases and events and the key for translation, so rewording it affects
// saved data too.
const Row& row(RepairCaseStatus status)
{
    // The rows follow the enum's order, since the number is the index: awaitingParts is 2 and
    // gives "En attente de pièces". There is no bounds check, so a new state needs its row here
    // and its entry in allCases().
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Signalé") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Diagnostiqué") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "En attente de pièces") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "En réparation") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Terminé") },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Annulé") },
    };
    return rows[int(status)];
}
} // namespace

template <> const QList<RepairCaseStatus>& allCases<RepairCaseStatus>()
{
    static const QList<RepairCaseStatus> cases { RepairCaseStatus::reported, RepairCaseStatus::diagnosed,
        RepairCaseStatus::awaitingParts, RepairCaseStatus::inRepair, RepairCaseStatus::completed,
        RepairCaseStatus::cancelled };
    return cases;
}

QString rawValue(RepairCaseStatus status)
{
    return row(status).raw;
}

QString localizedName(RepairCaseStatus status)
{
    return L(row(status).key);
}

bool isClosed(RepairCaseStatus status)
{
    // A state added to the enum counts as open unless it is named here.
    return status == RepairCaseStatus::completed || status == RepairCaseStatus::cancelled;
}
