// RepairCaseRepository: the repair cases of an item, their histories, and their insertion and deletion.
#pragma once

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"

#include <QList>
#include <QUuid>
#include <memory>

class ModelContext;

// Checks nothing and sets no date or identifier: the case's state machine belongs to
// RepairCaseService and its callers. Every write commits the whole context; persistence errors
// reach the caller unchanged, with the changes left pending.
class RepairCaseRepository
{
public:
    virtual ~RepairCaseRepository() = default;

    // The cases of the item, newest openedAt first.
    virtual QList<RepairCase*> fetchCases(const QUuid& itemID) = 0;
    // The events of the case, oldest occurredAt first.
    virtual QList<RepairCaseEvent*> fetchTimeline(const QUuid& repairCaseID) = 0;
    // Inserts the case, then the event when there is one, and saves once. The context owns
    // both from then on; the answer is the case.
    virtual RepairCase* insert(std::unique_ptr<RepairCase> repairCase, std::unique_ptr<RepairCaseEvent> initialEvent)
        = 0;
    virtual RepairCaseEvent* insert(std::unique_ptr<RepairCaseEvent> event) = 0;
    // Deletes the case's events, then the case, then saves. When the events cannot be deleted
    // the error goes to the caller and the case stays.
    virtual void remove(RepairCase* repairCase) = 0;
};

// Over one model context; keeps no cache.
class SwiftDataRepairCaseRepository final : public RepairCaseRepository
{
public:
    explicit SwiftDataRepairCaseRepository(ModelContext& context)
        : context(context)
    {
    }

    QList<RepairCase*> fetchCases(const QUuid& itemID) override;
    QList<RepairCaseEvent*> fetchTimeline(const QUuid& repairCaseID) override;
    RepairCase* insert(std::unique_ptr<RepairCase> repairCase, std::unique_ptr<RepairCaseEvent> initialEvent) override;
    RepairCaseEvent* insert(std::unique_ptr<RepairCaseEvent> event) override;
    void remove(RepairCase* repairCase) override;

    ModelContext& context;
};
