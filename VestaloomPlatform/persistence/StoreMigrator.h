// Brings an existing store forward to the current schema version.
#pragma once

#include "persistence/EntityDescriptor.h"

class SqliteDatabase;

namespace StoreMigrator
{

// Recognises the version of a non-empty store and runs the plan's stages from it to the
// current schema, all in one transaction with the version stamp last. Returns the number of
// stages run (0 when the store is current). Throws PersistenceError when the store matches no
// version of the plan or a stage fails; the database is then left as it was.
int migrate(SqliteDatabase& db, const MigrationPlan& plan);

} // namespace StoreMigrator
