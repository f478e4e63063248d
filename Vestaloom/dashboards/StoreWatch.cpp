/*
 * Connects a receiver to the change signals of a store context and runs its function when a notice
 * names a relevant entity.
 */
#include "dashboards/StoreWatch.h"

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"

namespace StoreWatch
{

namespace
{
bool concerns(const ChangeNotice& notice, Scope)
{
    // Descriptors are compared by address, so the entity type decides and not its content. One
    // matching entry is enough.
    for (const ChangeNotice::Entry& e : notice.entries)
        if (e.entity == &RepairCase::descriptor() || e.entity == &RepairCaseEvent::descriptor()
            || e.entity == &VestaloomSchemaV5::WarrantyItem::descriptor())
            return true;
    return false;
}
} // namespace

void onChange(ModelContext* context, Scope scope, QObject* receiver, std::function<void()> recompute)
{
    // Without a context nothing is connected and the function is not run.
    if (!context)
        return;
    const auto react = [scope, recompute](const ChangeNotice& notice) {
        if (concerns(notice, scope))
            recompute();
    };
    // Each signal runs the function on its own, so it must bear repeated runs. Passing the
    // receiver makes Qt drop both connections when it is destroyed.
    QObject::connect(context, &ModelContext::didSave, receiver, react);
    QObject::connect(context, &ModelContext::objectsDidChange, receiver, react);
}

} // namespace StoreWatch
