// A store file with the first page of one table overwritten, as a failing disk leaves it; only
// SQLite and the file, so the platform suite can use it too.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace StorePageDamage
{

// Overwrites the first page of `table` (the table of an entity's external values, say: no load
// reads it while it is empty, only SQLite's quick check does); false when there is no such table.
inline bool damageTable(const QString& path, const char* table)
{
    qint64 rootPage = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                rootPage = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    constexpr qint64 pageSize = 4096;
    QFile file(path);
    if (rootPage < 2 || !file.open(QIODevice::ReadWrite) || !file.seek((rootPage - 1) * pageSize))
        return false;
    return file.write(QByteArray(int(pageSize), '\x5a')) == pageSize;
}

} // namespace StorePageDamage
