// A household store file with one page of its items overwritten, as a failing disk leaves it.
#pragma once

#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "schema-history/VestaloomMigrationPlan.h"
#include "store/VestaloomDataStore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QUuid>
#include <sqlite3.h>

namespace DamagedStore
{

// Writes `count` items into a new store at `path` and closes it. The titles of the item at
// count / 2 carries `mark`, so that damageItemsPage finds the page it sits on.
inline void writeItems(const QString& path, int count, const QByteArray& mark = QByteArrayLiteral("damaged-page"))
{
    ModelContainer::Configuration configuration;
    configuration.name = VestaloomDataStore::localConfigurationName;
    configuration.filePath = path;
    ModelContainer container(VestaloomMigrationPlan::plan(), configuration);
    ModelContext* context = container.mainContext();
    for (int i = 0; i < count; ++i) {
        const QString title = i == count / 2 ? QString::fromLatin1(mark) : QStringLiteral("Appareil %1").arg(i);
        context->create<WarrantyItem>(QUuid::createUuid(), title, ItemCategory::other, QString(), nullptr, std::nullopt,
            std::nullopt, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC), 24, std::nullopt, QStringLiteral("EUR"),
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {}, false);
    }
    context->save();
}

// Overwrites the page holding `mark` with random bytes; false when the mark is not in the file
// (still in a write-ahead log, say).
inline bool damageItemsPage(const QString& path, const QByteArray& mark = QByteArrayLiteral("damaged-page"))
{
    constexpr qint64 pageSize = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 at = file.readAll().indexOf(mark);
    if (at < pageSize)
        return false;
    QByteArray noise(int(pageSize), Qt::Uninitialized);
    QRandomGenerator generator(20260315);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    file.seek(at / pageSize * pageSize);
    return file.write(noise) == pageSize;
}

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

} // namespace DamagedStore
