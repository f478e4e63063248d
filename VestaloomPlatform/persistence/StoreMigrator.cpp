// Brings an existing store forward to the current schema version.
#include "persistence/StoreMigrator.h"

#include "persistence/PersistenceError.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"
#include "persistence/ValueCodec.h"

namespace StoreMigrator
{

namespace
{
using StoreSchema::quoted;

// Identifies which schema version a store has by comparing its table and column names with each
// schema of the plan, then walks the stages from there to the last schema. bringUpToDate() first
// tries a check without a write lock and otherwise repeats its decisions inside one transaction.
// Each stage adds tables and columns through applyStage(), and the version stamp is written just
// before the commit, so an exception at any point rolls back structure and stamp together.
int recognise(SqliteDatabase& db, const MigrationPlan& plan)
{
    const StoreSchema::Structure found = StoreSchema::readStructure(db);
    // Newest first: a store is taken for the most recent version whose layout it has.
    for (int i = int(plan.schemas.size()) - 1; i >= 0; --i)
        if (StoreSchema::expectedStructure(plan.schemas[size_t(i)]) == found)
            return i;
    return -1;
}

const Schema* schemaFor(const MigrationPlan& plan, const QVersionNumber& version)
{
    for (const Schema& s : plan.schemas)
        if (s.version == version)
            return &s;
    return nullptr;
}

// A store written by a later version may hold what this one cannot read back or would undo
// (its stamp, its new columns): it is refused, whatever its tables.
void refuseNewerStore(SqliteDatabase& db, const Schema& current)
{
    // The stamp holds the full version and user_version just the major number. With 2.1 current, a
    // 2.2 stamp is refused although both majors are 2; a store without a stamp but with
    // user_version 3 is refused by the second test.
    const QVersionNumber stamped = StoreSchema::readVersion(db);
    const qint64 userVersion = db.scalarInt(QStringLiteral("PRAGMA user_version"));
    if (stamped > current.version || userVersion > current.version.majorVersion())
        throw PersistenceError(PersistenceError::Code::NewerStoreVersion,
            QStringLiteral("The store is stamped %1 (user_version %2), newer than %3.")
                .arg(stamped.toString())
                .arg(userVersion)
                .arg(current.version.toString()));
}

// A lightweight stage: new entities get their tables, existing ones their new columns,
// filled with the recorded default of the property.
void applyStage(SqliteDatabase& db, const Schema& from, const Schema& to)
{
    for (const EntityDescriptor* e : to.entities) {
        const EntityDescriptor* old = from.entity(e->name);
        if (!old) {
            // These statements may reference a table created later in the loop, which SQLite
            // allows when a table is defined.
            for (const QString& sql : StoreSchema::createStatements(*e))
                db.exec(sql);
            continue;
        }
        const QStringList oldColumns = StoreSchema::columns(*old);
        for (const PropertyDescriptor& p : e->properties) {
            // To-many properties have no column of their own; their join tables are handled
            // further down.
            if (p.type == PropertyType::ToMany || oldColumns.contains(p.name))
                continue;
            db.exec(QStringLiteral("ALTER TABLE ") + quoted(e->name) + QStringLiteral(" ADD COLUMN ")
                + StoreSchema::columnDefinition(p));
            // Existing rows hold NULL in the added column until this fill. Externally stored
            // properties are left out because their data belongs in the side table, not in this
            // column.
            if (p.isAttribute() && !p.externalStorage && p.defaultValue) {
                const QVariant value = p.defaultValue();
                if (value.isValid()) {
                    SqliteStatement& st = db.prepare(QStringLiteral("UPDATE ") + quoted(e->name)
                        + QStringLiteral(" SET ") + quoted(p.name) + QStringLiteral(" = ?"));
                    ValueCodec::bind(st, 1, p.type, value);
                    st.run();
                }
            }
        }
        // The side table is shared by the entity's external properties, so it is created just when
        // the entity gains its first one.
        if (e->hasExternalStorage && !old->hasExternalStorage)
            db.exec(StoreSchema::createStatements(*e).filter(StoreSchema::externalTable(*e)).first());
        for (const PropertyDescriptor& p : e->properties) {
            if (!StoreSchema::isJoinOwner(p) || old->indexOf(p.name) >= 0)
                continue;
            for (const QString& sql : StoreSchema::createStatements(*e))
                if (sql.contains(quoted(StoreSchema::joinTable(*e, p))))
                    db.exec(sql);
        }
    }
}
} // namespace

int bringUpToDate(SqliteDatabase& db, const MigrationPlan& plan)
{
    // The plan must hold at least one schema, ordered oldest to newest, since the last is taken as
    // the target.
    const Schema& current = plan.schemas.back();
    // Opening a current store is the common case: it needs no write lock.
    if (!StoreSchema::isEmptyStore(db)) {
        refuseNewerStore(db, current);
        // Both must match: a right stamp on a different layout, or the reverse, goes on to the
        // locked path.
        if (StoreSchema::readVersion(db) == current.version
            && StoreSchema::readStructure(db) == StoreSchema::expectedStructure(current))
            return 0;
    }
    int run = 0;
    try {
        // Declared inside the try block, so an exception rolls the transaction back before a
        // handler runs.
        SqliteTransaction transaction(db);
        if (StoreSchema::isEmptyStore(db)) {
            StoreSchema::createTables(db, current);
            StoreSchema::writeVersion(db, current.version);
            transaction.commit();
            return 0;
        }
        // Another process may have made or migrated the store meanwhile: decide afresh.
        refuseNewerStore(db, current);
        const int start = recognise(db, plan);
        if (start < 0)
            throw PersistenceError(PersistenceError::Code::UnknownStoreVersion,
                QStringLiteral("The store's structure matches no known schema version."));
        QVersionNumber version = plan.schemas[size_t(start)].version;
        // Leaving without a commit is harmless here, as nothing has been written yet.
        if (version == current.version && StoreSchema::readVersion(db) == current.version)
            return 0;
        // With versions 1, 2 and 3 and a store recognised as 1, this runs the stages 1 to 2 and 2
        // to 3 and returns 2.
        while (version != current.version) {
            const MigrationStage* stage = nullptr;
            for (const MigrationStage& s : plan.stages)
                if (s.from == version)
                    stage = &s;
            const Schema* from = schemaFor(plan, version);
            const Schema* to = stage ? schemaFor(plan, stage->to) : nullptr;
            if (!stage || !from || !to)
                throw PersistenceError(PersistenceError::Code::MigrationFailed,
                    QStringLiteral("No migration stage leads from version %1.").arg(version.toString()));
            applyStage(db, *from, *to);
            // The hook runs within the transaction, so an exception from it also undoes the stage
            // just applied.
            if (stage->afterApply)
                stage->afterApply();
            version = stage->to;
            ++run;
        }
        // Also reached with no stage run, when the layout is current but the stamp is not; the
        // store is then just restamped.
        StoreSchema::writeVersion(db, current.version);
        transaction.commit();
    } catch (const PersistenceError&) {
        // Keeps the specific code, such as NewerStoreVersion, which the next handler would turn
        // into MigrationFailed.
        throw;
    } catch (const std::exception& e) {
        throw PersistenceError(PersistenceError::Code::MigrationFailed, QString::fromUtf8(e.what()));
    }
    return run;
}

} // namespace StoreMigrator
