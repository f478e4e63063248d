// RepairCaseService: the rules of repair cases (validation, the state machine and its history, totals).
#include "records/RepairCaseService.h"

#include "text/TextKit.h"

#include <algorithm>

namespace RepairCaseService
{

// The table is built on the first call and then shared by reference, so callers must not expect a
// copy of their own. transition() takes its whole state machine from here: adding a move means
// editing a row.
const QHash<RepairCaseStatus, QSet<RepairCaseStatus>>& allowedNext()
{
    using S = RepairCaseStatus;
    static const QHash<S, QSet<S>> table {
        { S::reported, { S::diagnosed, S::inRepair, S::cancelled } },
        { S::diagnosed, { S::awaitingParts, S::inRepair, S::completed, S::cancelled } },
        { S::awaitingParts, { S::inRepair, S::cancelled } },
        { S::inRepair, { S::awaitingParts, S::completed, S::cancelled } },
        { S::completed, {} },
        { S::cancelled, {} },
    };
    return table;
}

void validate(const QString& summary, const std::optional<double>& cost)
{
    if (summary.trimmed().isEmpty())
        throw RepairCaseError::emptySummary();
    // Comparing with < lets NaN through, as that test is false for it.
    if (cost && *cost < 0)
        throw RepairCaseError::invalidCost();
}

std::unique_ptr<RepairCaseEvent> transition(
    RepairCase& repairCase, RepairCaseStatus to, const QDateTime& at, const std::optional<QString>& note)
{
    const RepairCaseStatus from = repairCase.status();
    // A state without a row would give an empty set and so refuse each move. From completed to
    // inRepair the set is empty and this throws; from reported to diagnosed it passes. The check
    // stands before the first setter, which is what leaves a refused case unchanged.
    if (from == to || !allowedNext().value(from).contains(to))
        throw RepairCaseError::invalidTransition(from, to);

    repairCase.setStatus(to);
    repairCase.setUpdatedAt(at);
    // Written on each move, so a case in an open state carries no closing date.
    repairCase.setClosedAt(isClosed(to) ? std::optional<QDateTime>(at) : std::nullopt);
    return std::make_unique<RepairCaseEvent>(QUuid::createUuid(), repairCase.id(), to, at, note);
}

QList<RepairCaseEvent*> timeline(const QUuid& repairCaseID, const QList<RepairCaseEvent*>& events)
{
    // Sort keys are read once per event, so comparisons need not rebuild the id text.
    struct Entry {
        RepairCaseEvent* event;
        QDateTime occurredAt;
        QString idText;
    };
    std::vector<Entry> entries;
    // Null entries and events of other cases are dropped here; the pointers kept are still not
    // owned.
    for (RepairCaseEvent* event : events)
        if (event && event->repairCaseID() == repairCaseID)
            entries.push_back({ event, event->occurredAt(), TextKit::uuidText(event->id()) });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.occurredAt != b.occurredAt)
            return a.occurredAt < b.occurredAt;
        return a.idText < b.idText;
    });

    QList<RepairCaseEvent*> history;
    history.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        history.append(entry.event);
    return history;
}

RepairCaseSummary summary(const QList<RepairCase*>& cases)
{
    RepairCaseSummary totals;
    for (const RepairCase* repairCase : cases) {
        if (!repairCase)
            continue;
        if (isClosed(repairCase->status()))
            ++totals.closedCount;
        else
            ++totals.openCount;
        // An absent cost still leaves its case counted: completed at 120, reported without a cost
        // and inRepair at 30 give 1 closed, 2 open and a total of 150.
        totals.totalCost += repairCase->cost().value_or(0);
    }
    return totals;
}

} // namespace RepairCaseService
