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

} // namespace DamagedStore
