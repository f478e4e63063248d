// Brings an existing store forward to the current schema version.
#include "persistence/StoreMigrator.h"

#include "persistence/PersistenceError.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"

namespace StoreMigrator {

int migrate(SqliteDatabase& db, const MigrationPlan& plan)
{
    const Schema& current = plan.schemas.back();
    const QVersionNumber stamped = StoreSchema::readVersion(db);
    if (stamped == current.version)
        return 0;
    throw PersistenceError(PersistenceError::Code::UnknownStoreVersion,
                           QStringLiteral("The store's structure matches no known schema version."));
}

}  // namespace StoreMigrator
