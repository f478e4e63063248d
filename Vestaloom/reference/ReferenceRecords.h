// Finding a record of the main context by its id.
#pragma once

#include "persistence/ModelContext.h"

#include <QUuid>
#include <optional>

// The first record of the kind with the id; nullptr when none (or no id).
template <class T> T* recordById(ModelContext* context, const std::optional<QUuid>& id)
{
    if (!context || !id)
        return nullptr;
    const QUuid wanted = *id;
    const auto found = context->fetch<T>({ [&](const T& r) { return r.id() == wanted; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}
