// Brings an existing store forward to the current schema version.
#pragma once

#include "persistence/EntityDescriptor.h"

class SqliteDatabase;

namespace StoreMigrator
{

// Makes the store current: creates the tables of an empty store, or recognises the version of
// an existing one and runs the plan's stages from it to the current schema, all in one
// transaction with the version stamp last. Whatever it decides, it decides holding the write
// lock, so two processes opening one store at once cannot both create or migrate it. Returns
// the number of stages run (0 for a new or current store). Throws PersistenceError when the
// store is stamped with a version newer than the plan's, matches no version of the plan, or a
// stage fails; the database is then left as it was.
int bringUpToDate(SqliteDatabase& db, const MigrationPlan& plan);

} // namespace StoreMigrator
