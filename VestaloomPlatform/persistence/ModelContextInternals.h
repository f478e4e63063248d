// What the parts of ModelContext share: its tables, its groups, and the notice it builds.
#pragma once

#include "persistence/BackingData.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "persistence/RecordBlocks.h"
#include "persistence/RowIndex.h"
#include "persistence/SqliteDatabase.h"

#include <QString>
#include <unordered_map>
#include <vector>

struct ModelContext::Group {
    std::vector<const EntityDescriptor*> entities;
    bool loaded = false;
};

struct ModelContext::EntityTable {
    const EntityDescriptor* entity = nullptr;
    Group* group = nullptr;
    RowIndex byPk;
    std::vector<PersistentModel*> objects; // attached objects: loaded, then inserted
    std::vector<PersistentModel*> live; // objects not deleted, rebuilt on demand
    bool liveValid = false;
    std::vector<int> columnProperties; // property index of each column after pk
    QString selectColumns; // "pk, \"id\", …"
    RecordBlocks blocks; // the records of this entity made by loads, and their values
    // The values of the row being read, by attribute slot, before they go to their record.
    std::vector<QVariant> rowValues;
    std::vector<char> rowLoaded;
};

// A to-one link read from a row, resolved once every row of the batch is in memory.
struct ModelContext::PendingLink {
    PersistentModel* object;
    int property;
    qint64 targetPk; // 0: no link
};

// Collects one entry per object: an insertion or deletion covers the updates of the same object.
class ModelContext::NoticeBuilder
{
public:
    void inserted(PersistentModel* object);
    void updated(PersistentModel* object, int property);
    void deleted(PersistentModel* object, qint64 pk, const QUuid& id);
    void reserve(qsizetype objects);
    ChangeNotice take();

private:
    ChangeNotice::Entry& entryFor(PersistentModel* object, ChangeNotice::Kind kind);
    std::unordered_map<PersistentModel*, qsizetype> m_index;
    ChangeNotice m_notice;
};

namespace ModelContextDetail
{

// One read transaction: a save committed meanwhile cannot leave half-linked objects.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(SqliteDatabase& db)
        : m_db(db)
    {
        m_db.exec(QStringLiteral("BEGIN"));
    }
    ~ReadSnapshot()
    {
        try {
            m_db.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // A read transaction has nothing to lose.
        }
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    SqliteDatabase& m_db;
};

// The record's `id` when the entity has one: from the last saved state when there is one (as
// stored), else the current value.
QUuid recordId(const PersistentModel* object, const BackingData& data);

} // namespace ModelContextDetail
