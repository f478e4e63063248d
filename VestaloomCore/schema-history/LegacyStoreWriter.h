// Writes store files as earlier releases did, at schema version 1 to 4, for tests and benchmarks.
#pragma once

#include "persistence/ModelContainer.h"

#include <QString>
#include <QVersionNumber>
#include <memory>

// An earlier release opened its store with its own schema alone; a container made here does the
// same, so the frozen classes of that version can be inserted and saved and the file is what
// that release left behind (stamped with its version). The application never calls it.
namespace LegacyStoreWriter
{

// Creates the file (or opens one already at that version). Throws std::invalid_argument for a
// version that is not in VestaloomMigrationPlan, PersistenceError when the layer fails.
std::unique_ptr<ModelContainer> open(const QVersionNumber& version, const QString& filePath);

} // namespace LegacyStoreWriter
