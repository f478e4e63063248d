// SavedItemFilterRepository: the saved searches in name order, their validated insertion and deletion.
#include "records/SavedItemFilterRepository.h"

#include "persistence/ModelContext.h"
#include "records/SavedItemFilterService.h"
#include "text/TextKit.h"

// Serves saved searches straight from the model context it refers to, asking for the name order at
// each fetch. Both writes change the context first and save it before they return.
QList<SavedItemFilter*> SwiftDataSavedItemFilterRepository::fetchFilters()
{
    FetchDescriptor<SavedItemFilter> descriptor;
    descriptor.sortBy.push_back([](const SavedItemFilter& a, const SavedItemFilter& b) {
        return TextKit::localizedStandardCompare(a.name(), b.name());
    });
    return context.fetch(descriptor);
}

SavedItemFilter* SwiftDataSavedItemFilterRepository::insert(std::unique_ptr<SavedItemFilter>&& filter)
{
    // Works on a reference, ahead of the move below, so a throw here leaves the caller's pointer
    // filled.
    SavedItemFilterService::validate(*filter);
    SavedItemFilter* inserted = context.insert(std::move(filter));
    context.save();
    return inserted;
}

void SwiftDataSavedItemFilterRepository::remove(SavedItemFilter* filter)
{
    context.remove(filter);
    context.save();
}
