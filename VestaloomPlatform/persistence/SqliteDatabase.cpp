// Thin RAII wrapper over the sqlite3 C API.
#include "persistence/SqliteDatabase.h"

#include "persistence/StoreHealth.h"

#include <sqlite3.h>

#include <QThread>
#include <chrono>
#include <optional>

namespace
{
// Shared-cache memory databases answer SQLITE_LOCKED instead of waiting; files answer BUSY
// after the busy timeout. Both are retried for a while before giving up.
constexpr int kRetryMilliseconds = 15000;

// Opens SQLite connections, runs SQL on them and turns SQLite result codes into PersistenceError
// exceptions. The database object caches one statement per SQL text, and callers bind, step, read
// columns and reset before the same text is used again. Lock conflicts are retried until a
// deadline; other failures go through raise(), which also marks the shared StoreHealth when the
// error reports damage. A transaction consults that health before it begins and rolls back in its
// destructor unless commit() succeeded.
bool isLocked(int rc)
{
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_LOCKED || primary == SQLITE_BUSY;
}
} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& uri, bool createIfMissing)
{
    sqlite3* db = nullptr;
    const QByteArray utf8 = uri.toUtf8();
    // NOMUTEX turns off SQLite's per-connection lock, so two threads must not use one connection
    // at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (createIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(utf8.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle that holds the error text. The text is
        // copied before the handle is closed, and a null handle means SQLite could not allocate
        // one.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw PersistenceError(PersistenceError::Code::Sqlite, message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kRetryMilliseconds);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements are finalized while the connection is still open; sqlite3_close_v2 would
    // otherwise keep it alive until the last of them went.
    m_cache.clear();
    // Closing the last connection would copy the write-ahead log into the damaged file.
    if (isDamaged())
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::setHealth(std::shared_ptr<StoreHealth> health)
{
    m_health = std::move(health);
}

bool SqliteDatabase::isDamaged() const
{
    return m_health && m_health->isDamaged();
}

void SqliteDatabase::awaitVerdict() const
{
    if (m_health)
        m_health->awaitVerdict();
}

// Reads the connection's latest error text, so no other SQLite call that could replace it may come
// between the failure and this call.
void SqliteDatabase::fail(int code, const QString& context) const
{
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    raise(code, message);
}

// Takes the message from the caller, because sqlite3_exec hands its text back separately. The
// store is marked before the throw, so other connections sharing the health refuse new
// transactions even if this exception is swallowed.
void SqliteDatabase::raise(int code, const QString& message) const
{
    if (StoreHealth::isDamageReport(code, message)) {
        if (m_health)
            m_health->markDamaged();
        throw PersistenceError(PersistenceError::Code::Damaged, message, code);
    }
    throw PersistenceError(PersistenceError::Code::Sqlite, message, code);
}

void SqliteDatabase::exec(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // The deadline covers the whole call, including time SQLite spends in its own busy timeout: a
    // BUSY answer that used up the full 15000 ms is raised, while an immediate LOCKED is retried
    // every millisecond or so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryMilliseconds);
    for (;;) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &error);
        if (rc == SQLITE_OK)
            return;
        // The text is copied first because SQLite allocated it and the next line frees it.
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        if (isLocked(rc) && std::chrono::steady_clock::now() < deadline) {
            QThread::msleep(1);
            continue;
        }
        raise(rc, message);
    }
}

// Equal SQL text yields the same statement object, so preparing it again while its rows are still
// being read would restart that read. The reference stays valid as the cache grows, since the map
// holds pointers.
SqliteStatement& SqliteDatabase::prepare(const QString& sql)
{
    std::string key = sql.toStdString();
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        it = m_cache.emplace(std::move(key), std::make_unique<SqliteStatement>(*this, sql)).first;
    it->second->reset();
    return *it->second;
}

// Gives 0 when the query has no row as well as when the value is 0 or NULL. The value is copied
// out before the reset that ends the read.
qint64 SqliteDatabase::scalarInt(const QString& sql)
{
    SqliteStatement& st = prepare(sql);
    const qint64 v = st.step() ? st.columnInt(0) : 0;
    st.reset();
    return v;
}

qint64 SqliteDatabase::changes() const
{
    return sqlite3_changes64(m_db);
}

bool SqliteDatabase::tableExists(const QString& name)
{
    SqliteStatement& st = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"));
    st.bindText(1, name);
    const bool exists = st.step() && st.columnInt(0) > 0;
    st.reset();
    return exists;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const QString& sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryMilliseconds);
    for (;;) {
        // On an error SQLite sets m_stmt to null, so throwing from this constructor leaks no
        // statement even though the destructor will not run.
        const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
        if (rc == SQLITE_OK)
            return;
        if (isLocked(rc) && std::chrono::steady_clock::now() < deadline) {
            QThread::msleep(1);
            continue;
        }
        db.fail(rc, sql);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

// Clearing the bindings makes a parameter the next user forgets read as NULL rather than as the
// previous user's value.
void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Parameter indexes start at 1 in the bind methods, while the column readers count from 0.
void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::bindDouble(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
}

void SqliteStatement::bindText(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return. A null QString is stored as empty text, so a NULL takes bindNull().
    sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bindUtf8(int index, std::string_view utf8)
{
    sqlite3_bind_text64(m_stmt, index, utf8.data(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bindBlob(int index, const QByteArray& value)
{
    // A zero-length blob must stay a blob, not become NULL.
    if (value.isEmpty())
        sqlite3_bind_zeroblob(m_stmt, index, 0);
    else
        sqlite3_bind_blob64(m_stmt, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
}

bool SqliteStatement::step()
{
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The clock starts at the first failure, so successful steps do not read it and time
        // already spent waiting inside that first step is not counted.
        if (!deadline)
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryMilliseconds);
        if (isLocked(rc) && std::chrono::steady_clock::now() < *deadline) {
            // The raw reset keeps the bindings, so the retry runs with the same parameters;
            // reset() would clear them.
            sqlite3_reset(m_stmt);
            QThread::msleep(1);
            continue;
        }
        const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
        // Ends the failed statement so the cached object does not stay active. SQLite reports the
        // step's error again from this call, so fail() can still read its text.
        sqlite3_reset(m_stmt);
        m_db.fail(rc, sql);
    }
}

void SqliteStatement::run()
{
    while (step()) { }
    sqlite3_reset(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // Asked after the text call, which may convert the value to UTF-8; the count then matches the
    // converted bytes.
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString(QLatin1String(""));
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return data ? QByteArray(static_cast<const char*>(data), bytes) : QByteArray("");
}

QByteArrayView SqliteStatement::columnBlobView(int column) const
{
    // SQLite gives no pointer for an empty blob: it is an empty value, not an absent one.
    const void* data = sqlite3_column_blob(m_stmt, column);
    return data ? QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column))
                : QByteArrayView("", 0);
}

// Returns a view into SQLite's own buffer, so it must be used or copied before the statement is
// stepped or reset.
QLatin1String SqliteStatement::columnLatin1(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QLatin1String(text ? text : "", text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

const char* SqliteStatement::columnTextOrNull(int column, qsizetype& bytes) const
{
    // The value's own functions convert as the column ones do, without the statement's checks.
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    bytes = text ? sqlite3_value_bytes(value) : 0;
    if (text)
        return text;
    // Null also when the text could not be made: read as empty, as columnLatin1() does.
    return sqlite3_value_type(value) == SQLITE_NULL ? nullptr : "";
}

std::optional<qint64> SqliteStatement::columnIntOrNull(int column) const
{
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    // The type is tested before the number is read, since SQLite would turn NULL into 0.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_int64(value);
}

std::optional<double> SqliteStatement::columnDoubleOrNull(int column) const
{
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_double(value);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db)
    : m_db(db)
{
    // The wait comes before the damage test because the check may mark the store just before
    // giving its verdict. It also comes before BEGIN, so no write lock is held meanwhile.
    m_db.awaitVerdict();
    if (m_db.isDamaged())
        throw PersistenceError(
            PersistenceError::Code::Damaged, QStringLiteral("The store is damaged: it is no longer written."));
    // IMMEDIATE takes the write lock at the start, so the transaction need not upgrade from a read
    // lock halfway. If this throws, the destructor does not run and no ROLLBACK is sent.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_done) {
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // The transaction is gone either way; nothing more to undo.
        }
    }
}

void SqliteTransaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    // Set after COMMIT succeeds: a commit refused by a deferred foreign key, for example, leaves
    // the flag false and the destructor rolls back.
    m_done = true;
}
