// RepairCaseService: the rules of repair cases (validation, the state machine and its history, totals).
#pragma once

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/RepairCaseStatus.h"
#include "records/RepairCaseError.h"
#include "records/RepairCaseSummary.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

// Stateless; nothing here touches a store. The caller stores the event a transition returns and
// saves, as the repository does. Main thread, like the records.
namespace RepairCaseService
{

// The states each state may move to. No state leads back to reported or to itself, and the two
// closed states lead nowhere.
const QHash<RepairCaseStatus, QSet<RepairCaseStatus>>& allowedNext();

// Throws emptySummary when the summary is only white space (whatever the cost), else
// invalidCost when a cost is present and below zero. Zero, an absent cost and NaN pass.
void validate(const QString& summary, const std::optional<double>& cost);

// Moves the case to the asked state at the given date: status, then updatedAt, then closedAt
// (the date for a closed state, absent otherwise), and returns the event of that step, not yet
// inserted anywhere. Throws invalidTransition, leaving the case untouched, when the asked state
// is the current one or not one of its allowed next states. A stored state text that names no
// state counts as reported.
std::unique_ptr<RepairCaseEvent> transition(
    RepairCase& repairCase, RepairCaseStatus to, const QDateTime& at, const std::optional<QString>& note);

// The history of one case: its events, earliest first, equal dates by the text of their id.
// The given list is not changed.
QList<RepairCaseEvent*> timeline(const QUuid& repairCaseID, const QList<RepairCaseEvent*>& events);

// Open and closed counts (an unrecognised state counts as open) and the sum of the costs
// (absent counts as 0).
RepairCaseSummary summary(const QList<RepairCase*>& cases);

} // namespace RepairCaseService
