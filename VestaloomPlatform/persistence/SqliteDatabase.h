// Thin RAII wrapper over the sqlite3 C API: connection, prepared statements, transactions.
#pragma once

#include "persistence/PersistenceError.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement;
class StoreHealth;

// One connection. Every value reaches SQL as a bound parameter; the statements built here
// from text come only from our own descriptors.
class SqliteDatabase
{
public:
    // Opens a URI ("file:…?mode=memory&cache=shared" or a file path) read-write, creating it.
    static std::unique_ptr<SqliteDatabase> open(const QString& uri, bool createIfMissing = true);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void exec(const QString& sql);
    // A cached prepared statement, reset and cleared, ready to bind.
    SqliteStatement& prepare(const QString& sql);
    qint64 scalarInt(const QString& sql);
    bool tableExists(const QString& name);
    // Rows changed by the last INSERT, UPDATE or DELETE of this connection.
    qint64 changes() const;
    sqlite3* handle() const { return m_db; }
    // The store's health: a damage report marks it, and then no write transaction starts.
    void setHealth(std::shared_ptr<StoreHealth> health);
    bool isDamaged() const;
    // Waits for the verdict of a check of the file under way, if any (see StoreHealth).
    void awaitVerdict() const;

    [[noreturn]] void fail(int code, const QString& context) const;
    // The error for an SQLite failure: a damage report marks the store and throws Damaged.
    [[noreturn]] void raise(int code, const QString& message) const;

private:
    explicit SqliteDatabase(sqlite3* db)
        : m_db(db)
    {
    }
    sqlite3* m_db;
    std::shared_ptr<StoreHealth> m_health;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_cache;
};

class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void reset();
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& value);
    // Text already in UTF-8, copied by SQLite.
    void bindUtf8(int index, std::string_view utf8);
    void bindBlob(int index, const QByteArray& value);
    // Steps once; true while a row is available. Retries while the database is locked.
    bool step();
    // Runs a statement that returns no rows, then resets it.
    void run();

    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    // The blob's bytes, valid until the statement moves on; never a null pointer.
    QByteArrayView columnBlobView(int column) const;
    // Text column read as Latin-1 (UUIDs and other ASCII), without a UTF-8 decode.
    QLatin1String columnLatin1(int column) const;
    // For a reader of many cells, each read with one call into the statement for its value and
    // whether it is NULL (each such call costs about as much as a few of the value's own reads).
    // A column's text bytes and their count, valid until the statement moves on: null exactly
    // when it is NULL.
    const char* columnTextOrNull(int column, qsizetype& bytes) const;
    std::optional<qint64> columnIntOrNull(int column) const;
    std::optional<double> columnDoubleOrNull(int column) const;
    int columnCount() const;
    QString columnName(int column) const;

private:
    SqliteDatabase& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Scoped transaction: BEGIN IMMEDIATE on construction, ROLLBACK unless committed.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    void commit();

private:
    SqliteDatabase& m_db;
    bool m_done = false;
};
