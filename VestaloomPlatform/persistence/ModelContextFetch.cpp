// ModelContext: loading groups of tables, reading rows into objects, fetching, lazy attachments.
#include "persistence/ModelContext.h"

#include "persistence/LoadReader.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContextInternals.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"
#include "persistence/ValueCodec.h"

#include <sqlite3.h>

#include <optional>
#include <span>

using ModelContextDetail::ReadSnapshot;
using StoreSchema::quoted;

void ModelContext::ensureLoaded(const EntityDescriptor& entity)
{
    EntityTable& t = table(entity);
    if (!t.group->loaded)
        loadGroup(*t.group);
}

PersistentModel* ModelContext::materializeRow(EntityTable& t, qint64 pk)
{
    std::unique_ptr<PersistentModel> object;
    {
        // Its values come with the row: applyRow makes them at their size.
        const BackingData::Deferred deferred;
        object = t.entity->materialize();
    }
    PersistentModel* o = object.get();
    o->m_context = this;
    o->m_pk = pk;
    t.byPk.insert(pk, o);
    t.objects.push_back(o);
    m_owned.push_back(std::move(object));
    return o;
}

bool ModelContext::applyRow(EntityTable& t, PersistentModel* o, const SqliteStatement& row, bool fresh,
    std::vector<PendingLink>& links, NoticeBuilder* notice)
{
    const EntityDescriptor& e = *t.entity;
    // An externally stored value: the column holds the byte count; the bytes load on first read.
    const auto read = [&](const PropertyDescriptor& p, int column) {
        return ValueCodec::read(row, column, p.externalStorage ? PropertyType::Integer : p.type);
    };
    if (fresh) {
        // The values are gathered first, so the backing data is made once, at its size.
        t.rowValues.resize(size_t(e.attributeCount));
        t.rowLoaded.assign(size_t(e.attributeCount), 1);
        try {
            for (size_t c = 0; c < t.columnProperties.size(); ++c) {
                const int pi = t.columnProperties[c];
                const PropertyDescriptor& p = e.properties[size_t(pi)];
                const int column = int(c) + 1;
                if (p.type == PropertyType::ToOne) {
                    if (!row.isNull(column))
                        links.push_back({ o, pi, row.columnInt(column) });
                    continue;
                }
                const size_t s = size_t(e.slot[size_t(pi)]);
                t.rowValues[s] = read(p, column);
                t.rowLoaded[s] = (p.externalStorage && !row.isNull(column)) ? 0 : 1;
            }
        } catch (...) {
            // The object stays a valid, empty record; the next row starts from nothing.
            o->m_data = BackingData::make(e);
            std::fill(t.rowValues.begin(), t.rowValues.end(), QVariant());
            throw;
        }
        o->m_data = BackingData::make(e, t.rowValues);
        for (size_t slot = 0; slot < t.rowLoaded.size(); ++slot)
            o->m_data->loaded()[slot] = t.rowLoaded[slot] != 0;
        return false;
    }
    const bool edited = o->m_snapshot != nullptr;
    for (size_t c = 0; c < t.columnProperties.size(); ++c) {
        const int pi = t.columnProperties[c];
        const PropertyDescriptor& p = e.properties[size_t(pi)];
        const int column = int(c) + 1;
        if (p.type == PropertyType::ToOne) {
            if (!edited)
                links.push_back({ o, pi, row.isNull(column) ? 0 : row.columnInt(column) });
            continue;
        }
        const size_t s = size_t(e.slot[size_t(pi)]);
        QVariant value = read(p, column);
        const char loaded = (p.externalStorage && !row.isNull(column)) ? 0 : 1;
        // An object with local edits keeps them; what it did not change takes the stored value,
        // in its current and in its last saved state.
        if (edited) {
            o->m_snapshot->setAttribute(s, value);
            o->m_snapshot->loaded()[s] = loaded;
            if (o->m_data->changed()[size_t(pi)])
                continue;
        }
        const QVariant& current = o->m_data->attribute(s);
        const bool same = p.externalStorage
            ? (o->m_data->loaded()[s]
                      ? (current.isValid() ? QVariant(qint64(current.toByteArray().size())) : QVariant())
                      : current)
                == value
            : current == value;
        if (notice && !same)
            notice->updated(o, pi);
        // A loaded attachment is read again on next access: its bytes may have changed at the same size.
        if (!same || p.externalStorage) {
            o->m_data->setAttribute(s, std::move(value));
            o->m_data->loaded()[s] = loaded;
        }
    }
    return edited;
}

void ModelContext::resolveLinks(const std::vector<PendingLink>& links, NoticeBuilder* notice)
{
    const PropertyDescriptor* lastProperty = nullptr;
    EntityTable* target = nullptr;
    for (const PendingLink& link : links) {
        const PropertyDescriptor& p = link.object->entity().properties[size_t(link.property)];
        if (&p != lastProperty) {
            target = &table(p.targetEntity());
            lastProperty = &p;
        }
        setStoredOne(link.object, link.property, link.targetPk ? target->byPk.find(link.targetPk) : nullptr, notice);
    }
}

QList<PersistentModel*> ModelContext::storedMany(PersistentModel* owner, int property)
{
    const PropertyDescriptor& p = owner->entity().properties[size_t(property)];
    EntityTable& target = table(p.targetEntity());
    QList<PersistentModel*> out;
    SqliteStatement& st
        = db().prepare(QStringLiteral("SELECT target FROM ") + quoted(StoreSchema::joinTable(owner->entity(), p))
            + QStringLiteral(" WHERE owner = ? ORDER BY ownerOrder, rowid"));
    st.bindInt(1, owner->m_pk);
    while (st.step()) {
        if (PersistentModel* g = target.byPk.find(st.columnInt(0)))
            out.append(g);
    }
    st.reset();
    return out;
}

namespace
{
// A load reads every page of its tables once: through a small page cache, instead of the large one
// saves get, it does not leave a copy of the store in memory nor allocate one page at a time.
class SmallPageCache
{
public:
    SmallPageCache(SqliteDatabase& db, bool inMemory)
        : m_db(inMemory ? nullptr : &db)
    {
        if (!m_db)
            return;
        m_pages = m_db->scalarInt(QStringLiteral("PRAGMA cache_size"));
        m_db->exec(QStringLiteral("PRAGMA cache_size = -2048"));
    }
    ~SmallPageCache()
    {
        if (!m_db)
            return;
        try {
            m_db->exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_pages));
        } catch (...) {
            // Only a slower next save is at stake.
        }
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;

private:
    SqliteDatabase* m_db;
    qint64 m_pages = 0;
};
} // namespace

void ModelContext::loadGroup(Group& group)
{
    const SmallPageCache pageCache(db(), m_container->configuration().inMemory);
    // A sliced read holds its own transaction for all of its slices.
    std::optional<ReadSnapshot> snapshot;
    if (!m_slice)
        snapshot.emplace(db());
    // A table the slice filters: its rows whose column is in the slice's range.
    const auto sliced = [this](const QString& sql, const QString& column) -> SqliteStatement& {
        if (column.isEmpty())
            return db().prepare(sql);
        const qsizetype order = sql.indexOf(QStringLiteral(" ORDER BY"));
        const QString where
            = QStringLiteral(" WHERE ") + column + QStringLiteral(" > ? AND ") + column + QStringLiteral(" <= ?");
        SqliteStatement& st = db().prepare(order < 0 ? sql + where : QString(sql).insert(order, where));
        st.bindInt(1, m_slice->after);
        st.bindInt(2, m_slice->last);
        return st;
    };
    std::vector<qint64> rowCounts;
    for (const EntityDescriptor* e : group.entities) {
        SqliteStatement& count = sliced(QStringLiteral("SELECT count(*) FROM ") + quoted(e->name), sliceColumn(*e));
        rowCounts.push_back(count.step() ? count.columnInt(0) : 0);
        count.reset();
    }
    // Both ends of a fresh object's link are appended without looking for what cannot be there yet.
    const auto link = [this](const PendingLink& pending, EntityTable& target) {
        PersistentModel* linked = target.byPk.find(pending.targetPk);
        if (!linked)
            return;
        PersistentModel* object = pending.object;
        object->m_data->one(object->entity(), pending.property) = linked;
        const int inv = object->entity().properties[size_t(pending.property)].inverseIndex();
        if (inv >= 0)
            stepInverse(linked, inv, object, LinkStep::Append, false);
    };
    // The tables that rows point to are read first, so that a row's links are made as it is read,
    // next to its values, instead of kept for a pass over every object at the end. A link to a
    // table not read yet (its own, or a cycle) waits for that pass.
    std::vector<size_t> order;
    std::vector<const EntityDescriptor*> read;
    const auto isRead
        = [&read](const EntityDescriptor* e) { return std::find(read.begin(), read.end(), e) != read.end(); };
    while (order.size() < group.entities.size()) {
        size_t next = group.entities.size();
        for (size_t g = 0; g < group.entities.size() && next == group.entities.size(); ++g) {
            const EntityDescriptor* e = group.entities[g];
            if (isRead(e))
                continue;
            const bool ready
                = std::all_of(e->properties.begin(), e->properties.end(), [&](const PropertyDescriptor& p) {
                      return p.type != PropertyType::ToOne || &p.targetEntity() == e || isRead(&p.targetEntity())
                          || std::find(group.entities.begin(), group.entities.end(), &p.targetEntity())
                          == group.entities.end();
                  });
            if (ready)
                next = g;
        }
        if (next == group.entities.size()) // a cycle: the first one left
            for (size_t g = 0; g < group.entities.size() && next == group.entities.size(); ++g)
                if (!isRead(group.entities[g]))
                    next = g;
        order.push_back(next);
        read.push_back(group.entities[next]);
    }
    read.clear();

    // Every statement is prepared before the reader may take the connection: the tables in
    // their order, then the join tables.
    std::vector<LoadSource> sources;
    qint64 rowsInAll = 0;
    for (const size_t g : order) {
        const EntityDescriptor* e = group.entities[g];
        EntityTable& t = table(*e);
        sources.push_back({ &sliced(QStringLiteral("SELECT ") + t.selectColumns + QStringLiteral(" FROM ")
                                    + quoted(e->name) + QStringLiteral(" ORDER BY pk"),
                                sliceColumn(*e)),
            e, &t.columnProperties });
        rowsInAll += rowCounts[g];
    }
    std::vector<std::pair<const EntityDescriptor*, int>> joins; // owner entity, property
    for (const EntityDescriptor* e : group.entities)
        for (size_t i = 0; i < e->properties.size(); ++i) {
            const PropertyDescriptor& p = e->properties[i];
            if (!StoreSchema::isJoinOwner(p))
                continue;
            joins.emplace_back(e, int(i));
            sources.push_back({ &sliced(QStringLiteral("SELECT owner, target FROM ")
                    + quoted(StoreSchema::joinTable(*e, p)) + QStringLiteral(" ORDER BY owner, ownerOrder, rowid"),
                sliceJoinColumn(*e, p)) });
        }
    // Threads step and decode the rows while this one makes the objects, all taking fresh memory
    // at once; a small load is not worth starting them.
    constexpr qint64 kRowsForAThread = 2000;
    LoadReader reader(std::move(sources), rowsInAll >= kRowsForAThread && sqlite3_threadsafe() != 0);
    // Once for every table, rather than moved again at each one.
    m_owned.reserve(m_owned.size() + size_t(rowsInAll));

    std::vector<PendingLink> waiting;
    const auto linkWaiting = [&] {
        for (const PendingLink& pending : waiting)
            link(pending, table(pending.object->entity().properties[size_t(pending.property)].targetEntity()));
        waiting.clear();
    };
    size_t started = size_t(-1); // the source whose first batch was seen last
    std::vector<int> toOnes; // the to-one properties of the table being read, in column order
    std::vector<size_t> externalSlots; // its externally stored attributes' slots
    while (LoadBatch* batch = reader.next()) {
        if (batch->source >= order.size()) {
            const auto [e, property] = joins[batch->source - order.size()];
            if (started != batch->source) {
                started = batch->source;
                if (batch->source == order.size())
                    linkWaiting();
            }
            EntityTable& t = table(*e);
            EntityTable& target = table(e->properties[size_t(property)].targetEntity());
            const int inv = e->properties[size_t(property)].inverseIndex();
            for (size_t r = 0; r < batch->rows; ++r) {
                PersistentModel* owner = t.byPk.find(batch->pks[r]);
                PersistentModel* linked = target.byPk.find(batch->targets[r]);
                if (!owner || !linked)
                    continue;
                owner->m_data->many(*e, property).append(linked);
                if (inv >= 0)
                    stepInverse(linked, inv, owner, LinkStep::Append, false);
            }
        } else {
            const EntityDescriptor* e = group.entities[order[batch->source]];
            EntityTable& t = table(*e);
            if (started != batch->source) {
                started = batch->source;
                const qint64 rows = rowCounts[order[batch->source]];
                t.byPk.reserve(size_t(rows));
                t.objects.reserve(t.objects.size() + size_t(rows));
                toOnes.clear();
                externalSlots.clear();
                for (const int pi : t.columnProperties) {
                    const PropertyDescriptor& p = e->properties[size_t(pi)];
                    if (p.type == PropertyType::ToOne)
                        toOnes.push_back(pi);
                    else if (p.externalStorage)
                        externalSlots.push_back(size_t(e->slot[size_t(pi)]));
                }
            }
            const RecordBlocks::Use inBlocks(t.blocks);
            const size_t slotCount = size_t(e->attributeCount);
            for (size_t r = 0; r < batch->rows; ++r) {
                const qint64 pk = batch->pks[r];
                if (t.byPk.contains(pk))
                    continue;
                PersistentModel* o = materializeRow(t, pk);
                o->m_data = BackingData::make(*e, std::span(batch->values.data() + r * slotCount, slotCount));
                // Made with every value marked loaded: only an externally stored one may be not.
                const char* loaded = batch->loaded.data() + r * slotCount;
                for (const size_t slot : externalSlots)
                    o->m_data->loaded()[slot] = loaded[slot] != 0;
                const qint64* targets = batch->targets.data() + r * toOnes.size();
                for (size_t k = 0; k < toOnes.size(); ++k) {
                    if (!targets[k])
                        continue;
                    const PendingLink pending { o, toOnes[k], targets[k] };
                    const EntityDescriptor& target = e->properties[size_t(pending.property)].targetEntity();
                    if (isRead(&target))
                        link(pending, table(target));
                    else
                        waiting.push_back(pending);
                }
            }
            if (batch->failedRow && !t.byPk.contains(*batch->failedRow)) {
                // As a row read here: the object stays a valid, empty record.
                materializeRow(t, *batch->failedRow)->m_data = BackingData::make(*e);
            }
            if (batch->last)
                read.push_back(e);
        }
        if (batch->error)
            std::rethrow_exception(batch->error);
    }
    linkWaiting();
    group.loaded = true;
    invalidateLiveCache();
    emit didLoad();
}

QString ModelContext::sliceColumn(const EntityDescriptor& entity) const
{
    if (!m_slice)
        return {};
    if (&entity == m_slice->root)
        return QStringLiteral("pk");
    for (const PropertyDescriptor& p : entity.properties)
        if (p.type == PropertyType::ToOne && &p.targetEntity() == m_slice->root)
            return quoted(p.name);
    return {};
}

QString ModelContext::sliceJoinColumn(const EntityDescriptor& owner, const PropertyDescriptor& property) const
{
    if (!m_slice)
        return {};
    if (&owner == m_slice->root)
        return QStringLiteral("owner");
    if (&property.targetEntity() == m_slice->root)
        return QStringLiteral("target");
    return {};
}

void ModelContext::forgetAll()
{
    for (auto& object : m_owned)
        object->m_data->dropLinks();
    m_owned.clear();
    for (auto& [entity, t] : m_tables) {
        auto fresh = std::make_unique<EntityTable>();
        fresh->entity = t->entity;
        fresh->group = t->group;
        fresh->columnProperties = std::move(t->columnProperties);
        fresh->selectColumns = std::move(t->selectColumns);
        t = std::move(fresh); // after the objects: its blocks held them
    }
    for (auto& group : m_groups)
        group->loaded = false;
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();
    m_needsCompaction = false;
}

const std::vector<PersistentModel*>& ModelContext::liveObjects(const EntityDescriptor& entity)
{
    ensureLoaded(entity);
    EntityTable& t = table(entity);
    if (!t.liveValid) {
        t.live.clear();
        t.live.reserve(t.objects.size());
        for (PersistentModel* o : t.objects)
            if (!o->m_deleted)
                t.live.push_back(o);
        t.liveValid = true;
    }
    return t.live;
}

int ModelContext::countOf(const EntityDescriptor& entity)
{
    EntityTable& t = table(entity);
    if (t.group->loaded)
        return int(liveObjects(entity).size());
    return int(db().scalarInt(QStringLiteral("SELECT count(*) FROM ") + quoted(entity.name)));
}

QVariant ModelContext::loadExternal(PersistentModel* object, int property)
{
    const EntityDescriptor& e = object->entity();
    SqliteStatement& st = db().prepare(QStringLiteral("SELECT data FROM ") + quoted(StoreSchema::externalTable(e))
        + QStringLiteral(" WHERE pk = ? AND property = ?"));
    st.bindInt(1, object->m_pk);
    st.bindText(2, e.properties[size_t(property)].name);
    QVariant v;
    if (st.step())
        v = QVariant(st.columnBlob(0));
    st.reset();
    return v;
}
