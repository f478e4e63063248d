// How a schema's entities are laid out in SQLite: tables, columns, join tables, DDL.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

class SqliteDatabase;

// Table layout, derived from the descriptors only (never from data):
// - one table per entity, named after it, with `pk INTEGER PRIMARY KEY` and one column per
//   attribute and per to-one relationship (the target's pk);
// - an externally stored attribute keeps its byte count in its column (NULL when absent)
//   and its bytes in "<Entity>_external";
// - a many-to-many relationship has a join table "<Owner>_<property>" (owner, target,
//   ownerOrder), owned by its declared end.
namespace StoreSchema
{

QString quoted(const QString& identifier);
QString externalTable(const EntityDescriptor& entity);
bool isJoinOwner(const PropertyDescriptor& property); // many-to-many end that owns the join table
QString joinTable(const EntityDescriptor& owner, const PropertyDescriptor& property);
// Column names of the entity's table, in declaration order, without pk.
QStringList columns(const EntityDescriptor& entity);
// Statements that create the schema's tables and indexes in an empty database.
QStringList createStatements(const Schema& schema);
// The same for one entity: its table, external table, owned join tables and indexes.
QStringList createStatements(const EntityDescriptor& entity);
// A secondary index createStatements makes: the table it is on, its name, the statement making it.
struct Index {
    QString table;
    QString name;
    QString create;
};
// Those of the entity's table and of the join tables it owns.
std::vector<Index> secondaryIndexes(const EntityDescriptor& entity);
// Column type of an attribute or to-one relationship, as written by createStatements.
QString columnDefinition(const PropertyDescriptor& property);

// The tables a schema lays out, each with its column names (order does not matter).
using Structure = std::map<QString, std::set<QString>>;
Structure expectedStructure(const Schema& schema);
// The tables found in a database (our metadata table and SQLite's own left out).
Structure readStructure(SqliteDatabase& db);
void createTables(SqliteDatabase& db, const Schema& schema);

// The schema version stamp: PRAGMA user_version (major) and a metadata row with the full text.
QString metadataTable();
void writeVersion(SqliteDatabase& db, const QVersionNumber& version);
QVersionNumber readVersion(SqliteDatabase& db); // null when the store has no stamp
bool isEmptyStore(SqliteDatabase& db);

} // namespace StoreSchema
