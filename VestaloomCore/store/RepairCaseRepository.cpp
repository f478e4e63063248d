// RepairCaseRepository: the repair cases of an item, their histories, and their insertion and deletion.
#include "store/RepairCaseRepository.h"

#include "persistence/ModelContext.h"

namespace
{

// Reads and writes the repair cases and their events through one model context. The two fetches
// filter by the owner's identifier and sort with the comparison below, which answers -1, 0 or 1.
// Cases pass their arguments swapped, so the newest comes first, while events keep them in order.
// Each write stages its changes in the context and ends with a single save, so a case and its
// first event are committed together.
int compareInstants(const QDateTime& a, const QDateTime& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QList<RepairCase*> SwiftDataRepairCaseRepository::fetchCases(const QUuid& itemID)
{
    FetchDescriptor<RepairCase> descriptor;
    descriptor.predicate = [itemID](const RepairCase& c) { return c.itemID() == itemID; };
    descriptor.sortBy.push_back(
        [](const RepairCase& a, const RepairCase& b) { return compareInstants(b.openedAt(), a.openedAt()); });
    return context.fetch(descriptor);
}

QList<RepairCaseEvent*> SwiftDataRepairCaseRepository::fetchTimeline(const QUuid& repairCaseID)
{
    FetchDescriptor<RepairCaseEvent> descriptor;
    descriptor.predicate = [repairCaseID](const RepairCaseEvent& e) { return e.repairCaseID() == repairCaseID; };
    descriptor.sortBy.push_back([](const RepairCaseEvent& a, const RepairCaseEvent& b) {
        return compareInstants(a.occurredAt(), b.occurredAt());
    });
    return context.fetch(descriptor);
}

RepairCase* SwiftDataRepairCaseRepository::insert(
    std::unique_ptr<RepairCase> repairCase, std::unique_ptr<RepairCaseEvent> initialEvent)
{
    // The pointer is taken here because the move leaves the parameter empty, and the save below
    // needs no handle on the case.
    RepairCase* inserted = context.insert(std::move(repairCase));
    if (initialEvent)
        context.insert(std::move(initialEvent));
    context.save();
    return inserted;
}

RepairCaseEvent* SwiftDataRepairCaseRepository::insert(std::unique_ptr<RepairCaseEvent> event)
{
    RepairCaseEvent* inserted = context.insert(std::move(event));
    context.save();
    return inserted;
}

void SwiftDataRepairCaseRepository::remove(RepairCase* repairCase)
{
    // Copied out first so that the predicate compares against a plain value and does not read the
    // case being deleted. Events refer to their case by identifier only, so they have to be
    // removed explicitly.
    const QUuid id = repairCase->id();
    // Throws before the case is touched when the events cannot be fetched.
    context.removeAll<RepairCaseEvent>([id](const RepairCaseEvent& e) { return e.repairCaseID() == id; });
    context.remove(repairCase);
    context.save();
}
