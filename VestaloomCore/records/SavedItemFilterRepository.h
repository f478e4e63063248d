// SavedItemFilterRepository: the saved searches in name order, their validated insertion and deletion.
#pragma once

#include "model/SavedItemFilter.h"
#include "records/SavedItemFilterError.h"

#include <QList>
#include <memory>

class ModelContext;

// Writes commit the whole context; persistence errors reach the caller unchanged.
class SavedItemFilterRepository
{
public:
    virtual ~SavedItemFilterRepository() = default;

    // Every saved search, in the localised standard order of names.
    virtual QList<SavedItemFilter*> fetchFilters() = 0;
    // Validates first: a refused search throws SavedItemFilterError, touches nothing and stays
    // with the caller (the pointer is moved from only once the search is inserted). The answer is
    // the search, owned by the context.
    virtual SavedItemFilter* insert(std::unique_ptr<SavedItemFilter>&& filter) = 0;
    virtual void remove(SavedItemFilter* filter) = 0;
};

// Over one model context; keeps no cache.
class SwiftDataSavedItemFilterRepository final : public SavedItemFilterRepository
{
public:
    explicit SwiftDataSavedItemFilterRepository(ModelContext& context)
        : context(context)
    {
    }

    QList<SavedItemFilter*> fetchFilters() override;
    SavedItemFilter* insert(std::unique_ptr<SavedItemFilter>&& filter) override;
    void remove(SavedItemFilter* filter) override;

    ModelContext& context;
};
