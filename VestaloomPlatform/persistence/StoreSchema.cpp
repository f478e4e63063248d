// How a schema's entities are laid out in SQLite.
#include "persistence/StoreSchema.h"

#include "persistence/SqliteDatabase.h"

#include <array>
#include <optional>

namespace StoreSchema
{

// Translates entity descriptors into SQLite tables, columns and indexes, and reads the same facts
// back from a database. An entity becomes one table keyed by pk, with an optional side table for
// external data and a join table for each many-to-many relation it owns. The creation statements
// and the expected structure are built from the same descriptors and naming helpers, and must
// agree, because the migrator recognises a store by comparing expectedStructure() with
// readStructure(). The version functions keep the stamp in a metadata table that is left out of
// that comparison.
QString quoted(const QString& identifier)
{
    QString escaped = identifier;
    // Doubling embedded quotes keeps the name one identifier: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString externalTable(const EntityDescriptor& entity)
{
    return entity.name + QStringLiteral("_external");
}

// Picks one end of a many-to-many relation, so that its join table is created once rather than
// from both sides.
bool isJoinOwner(const PropertyDescriptor& p)
{
    if (p.type != PropertyType::ToMany || !p.targetEntity)
        return false;
    const EntityDescriptor& target = p.targetEntity();
    const int inv = target.indexOf(p.inverse);
    // When the inverse is to-one, the link is already held by a column in the target's table and
    // needs no join table.
    if (inv < 0 || target.properties[size_t(inv)].type != PropertyType::ToMany)
        return false;
    const PropertyDescriptor& other = target.properties[size_t(inv)];
    if (p.declared != other.declared)
        return p.declared;
    // Neither or both declared: the end whose entity name comes first owns it.
    return QString::compare(p.target, other.target) > 0 || (p.target == other.target && p.name < other.name);
}

// With Post.tags and Tag.posts both declared, Post.tags targets "Tag", which sorts after "Post",
// so Post owns the relation and the table is Post_tags.
QString joinTable(const EntityDescriptor& owner, const PropertyDescriptor& property)
{
    return owner.name + QLatin1Char('_') + property.name;
}

// Leaves out pk, which is not a property; expectedStructure() adds it separately.
QStringList columns(const EntityDescriptor& entity)
{
    QStringList out;
    for (const PropertyDescriptor& p : entity.properties)
        if (p.isAttribute() || p.type == PropertyType::ToOne)
            out << p.name;
    return out;
}

namespace
{
QString columnType(PropertyType type)
{
    switch (type) {
    case PropertyType::Integer:
    case PropertyType::Boolean:
    case PropertyType::Instant:
    case PropertyType::ToOne:
        return QStringLiteral("INTEGER");
    case PropertyType::Double:
        return QStringLiteral("REAL");
    case PropertyType::Data:
        return QStringLiteral("BLOB");
    // Types not listed above, Uuid among them, are stored as text.
    default:
        return QStringLiteral("TEXT");
    }
}
} // namespace

QString columnDefinition(const PropertyDescriptor& p)
{
    // Deferred keys are checked at COMMIT, so rows that refer to each other can be inserted in any
    // order within a transaction.
    const QString deferred = QStringLiteral(" DEFERRABLE INITIALLY DEFERRED");
    if (p.type == PropertyType::ToOne) {
        const EntityDescriptor& target = p.targetEntity();
        const int inv = target.indexOf(p.inverse);
        // The delete rule is read from the other end. If Folder.notes is declared with Cascade,
        // Note.folder gets ON DELETE CASCADE and deleting a folder deletes its notes; without such
        // an inverse the column is set to NULL.
        const bool cascade = inv >= 0 && target.properties[size_t(inv)].declared
            && target.properties[size_t(inv)].deleteRule == DeleteRule::Cascade;
        return quoted(p.name) + QStringLiteral(" INTEGER REFERENCES ") + quoted(target.name)
            + QStringLiteral("(pk) ON DELETE ") + (cascade ? QStringLiteral("CASCADE") : QStringLiteral("SET NULL"))
            + deferred;
    }
    // The column of an externally stored property is an INTEGER whatever its own type, since the
    // data goes to the side table.
    return quoted(p.name) + QLatin1Char(' ') + (p.externalStorage ? QStringLiteral("INTEGER") : columnType(p.type));
}

namespace
{

// The table and index names are quoted here, but the column list is inserted as given, so callers
// must quote names that need it.
Index indexOn(const QString& table, const QString& name, const QString& columns)
{
    return { table, name,
        QStringLiteral("CREATE INDEX ") + quoted(name) + QStringLiteral(" ON ") + quoted(table) + QLatin1Char('(')
            + columns + QLatin1Char(')') };
}

// The index of one column of the entity's table, if it has one.
std::optional<Index> columnIndex(const EntityDescriptor& e, const PropertyDescriptor& p)
{
    // SQLite does not index foreign key columns by itself; without this, deleting a target row
    // would scan the whole table for references.
    if (p.type == PropertyType::ToOne)
        return indexOn(e.name, e.name + QLatin1Char('_') + p.name + QStringLiteral("_idx"), quoted(p.name));
    if (p.name == QLatin1String("id") && p.type == PropertyType::Uuid)
        return indexOn(e.name, e.name + QStringLiteral("_id_idx"), QStringLiteral("\"id\""));
    return std::nullopt;
}

std::array<Index, 2> joinIndexes(const QString& table)
{
    // The first index finds an owner's rows already sorted by ownerOrder; the second serves
    // lookups from the target side, including the cascade when a target is deleted.
    return { indexOn(table, table + QStringLiteral("_owner_idx"), QStringLiteral("owner, ownerOrder")),
        indexOn(table, table + QStringLiteral("_target_idx"), QStringLiteral("target")) };
}

} // namespace

// Puts each table before its indexes, so the list can be executed in order. StoreMigrator also
// selects single statements from it by the table name in their text, so names must keep appearing
// in the same quoted form.
QStringList createStatements(const EntityDescriptor& entity)
{
    const EntityDescriptor* e = &entity;
    QStringList out;
    const QString deferred = QStringLiteral(" DEFERRABLE INITIALLY DEFERRED");
    // An INTEGER PRIMARY KEY is SQLite's rowid itself, so lookups by pk need no separate index.
    QStringList defs { QStringLiteral("pk INTEGER PRIMARY KEY") };
    QStringList indexes;
    for (const PropertyDescriptor& p : e->properties) {
        if (p.type == PropertyType::ToMany)
            continue;
        defs << columnDefinition(p);
        if (const std::optional<Index> index = columnIndex(*e, p))
            indexes << index->create;
    }
    out << QStringLiteral("CREATE TABLE ") + quoted(e->name) + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
            + QLatin1Char(')');
    out << indexes;
    if (e->hasExternalStorage) {
        // The key (pk, property) allows one value per property of a row, and the cascade removes
        // the values along with their row.
        out << QStringLiteral("CREATE TABLE ") + quoted(externalTable(*e))
                + QStringLiteral(" (pk INTEGER NOT NULL REFERENCES ") + quoted(e->name)
                + QStringLiteral("(pk) ON DELETE CASCADE") + deferred
                + QStringLiteral(", property TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (pk, property))");
    }
    for (const PropertyDescriptor& p : e->properties) {
        if (!isJoinOwner(p))
            continue;
        const QString table = joinTable(*e, p);
        out << QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (owner INTEGER NOT NULL REFERENCES ")
                + quoted(e->name) + QStringLiteral("(pk) ON DELETE CASCADE") + deferred
                + QStringLiteral(", target INTEGER NOT NULL REFERENCES ") + quoted(p.targetEntity().name)
                + QStringLiteral("(pk) ON DELETE CASCADE") + deferred
                + QStringLiteral(", ownerOrder INTEGER NOT NULL)");
        for (const Index& index : joinIndexes(table))
            out << index.create;
    }
    return out;
}

// Uses the same helpers as createStatements(), so names and definitions match the indexes created
// there. The automatic index behind the side table's primary key is not listed.
std::vector<Index> secondaryIndexes(const EntityDescriptor& entity)
{
    std::vector<Index> out;
    for (const PropertyDescriptor& p : entity.properties) {
        if (p.type != PropertyType::ToMany)
            if (std::optional<Index> index = columnIndex(entity, p))
                out.push_back(std::move(*index));
        if (isJoinOwner(p))
            for (Index& index : joinIndexes(joinTable(entity, p)))
                out.push_back(std::move(index));
    }
    return out;
}

QStringList createStatements(const Schema& schema)
{
    QStringList out;
    for (const EntityDescriptor* e : schema.entities)
        out << createStatements(*e);
    return out;
}

// Holds names alone, so a change of column type or index does not alter the result. A table or
// column added to createStatements() must be added here too, or new stores would no longer be
// recognised.
Structure expectedStructure(const Schema& schema)
{
    Structure out;
    for (const EntityDescriptor* e : schema.entities) {
        std::set<QString>& cols = out[e->name];
        cols.insert(QStringLiteral("pk"));
        for (const QString& c : columns(*e))
            cols.insert(c);
        if (e->hasExternalStorage)
            out[externalTable(*e)] = { QStringLiteral("pk"), QStringLiteral("property"), QStringLiteral("data") };
        for (const PropertyDescriptor& p : e->properties)
            if (isJoinOwner(p))
                out[joinTable(*e, p)]
                    = { QStringLiteral("owner"), QStringLiteral("target"), QStringLiteral("ownerOrder") };
    }
    return out;
}

Structure readStructure(SqliteDatabase& db)
{
    Structure out;
    QStringList tables;
    {
        // The escape makes the underscore literal, so sqlite_sequence is skipped while a table
        // named sqliteNotes is kept.
        SqliteStatement& st = db.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (st.step())
            tables << st.columnText(0);
        // The list is complete and this read ended before the tables are examined one by one.
        st.reset();
    }
    for (const QString& table : tables) {
        // Skipped because expectedStructure() does not include it; otherwise a stamped store would
        // match no schema.
        if (table == metadataTable())
            continue;
        // The name read from the file is bound, never spliced into the statement.
        SqliteStatement& st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        st.bindText(1, table);
        std::set<QString>& cols = out[table];
        while (st.step())
            cols.insert(st.columnText(0));
        st.reset();
    }
    return out;
}

void createTables(SqliteDatabase& db, const Schema& schema)
{
    for (const QString& sql : createStatements(schema))
        db.exec(sql);
}

QString metadataTable()
{
    return QStringLiteral("_VestaloomMetadata");
}

// Should run inside the caller's transaction: user_version lives in the database file and rolls
// back together with the metadata row.
void writeVersion(SqliteDatabase& db, const QVersionNumber& version)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(metadataTable())
        + QStringLiteral(" (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    SqliteStatement& st = db.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + quoted(metadataTable())
        + QStringLiteral(" (key, value) VALUES ('schemaVersion', ?)"));
    st.bindText(1, version.toString());
    st.run();
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version.majorVersion()));
}

QVersionNumber readVersion(SqliteDatabase& db)
{
    // Preparing the SELECT on a missing table would throw, so an unstamped store returns a null
    // version, which compares lower than any real one.
    if (!db.tableExists(metadataTable()))
        return {};
    SqliteStatement& st = db.prepare(QStringLiteral("SELECT value FROM ") + quoted(metadataTable())
        + QStringLiteral(" WHERE key = 'schemaVersion'"));
    QVersionNumber v;
    if (st.step())
        v = QVersionNumber::fromString(st.columnText(0));
    st.reset();
    return v;
}

// Counts indexes, views and triggers as well as tables, and the metadata table too, so a stamped
// store is not empty even without entity tables.
bool isEmptyStore(SqliteDatabase& db)
{
    return db.scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")) == 0;
}

} // namespace StoreSchema
