// A unit of work over a container: identity map, pending changes, fetch, save, rollback.
#include "persistence/ModelContext.h"

#include "persistence/BackingData.h"
#include "persistence/ModelContainer.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"
#include "persistence/ValueCodec.h"

#include <QThread>
#include <unordered_set>

using StoreSchema::quoted;

struct ModelContext::Group {
    std::vector<const EntityDescriptor*> entities;
    bool loaded = false;
};

struct ModelContext::EntityTable {
    const EntityDescriptor* entity = nullptr;
    Group* group = nullptr;
    std::unordered_map<qint64, PersistentModel*> byPk;
    std::vector<PersistentModel*> objects; // attached objects: loaded, then inserted
    std::vector<PersistentModel*> live; // objects not deleted, rebuilt on demand
    bool liveValid = false;
    std::vector<int> columnProperties; // property index of each column after pk
    QString selectColumns; // "pk, \"id\", …"
};

namespace
{

RelationshipSlot& relSlot(BackingData& data, const EntityDescriptor& e, int property)
{
    return data.relationships[size_t(e.slot[size_t(property)])];
}

QUuid recordId(PersistentModel* object)
{
    const int idIndex = object->entity().indexOf(QStringLiteral("id"));
    if (idIndex < 0 || object->entity().properties[size_t(idIndex)].type != PropertyType::Uuid)
        return {};
    return object->value(idIndex).toUuid();
}
} // namespace

ModelContext::ModelContext(ModelContainer* container)
    : m_container(container)
    , m_db(container->openConnection())
{
    const Schema& schema = container->schema();
    // Connected groups of entities: loading one entity loads the tables it links with.
    std::unordered_map<const EntityDescriptor*, const EntityDescriptor*> parent;
    std::function<const EntityDescriptor*(const EntityDescriptor*)> find = [&](const EntityDescriptor* e) {
        while (parent[e] != e)
            e = parent[e] = parent[parent[e]];
        return e;
    };
    for (const EntityDescriptor* e : schema.entities)
        parent[e] = e;
    for (const EntityDescriptor* e : schema.entities)
        for (const PropertyDescriptor& p : e->properties)
            if (p.isRelationship() && p.targetEntity && parent.count(&p.targetEntity()))
                parent[find(e)] = find(&p.targetEntity());
    std::unordered_map<const EntityDescriptor*, Group*> groupOf;
    for (const EntityDescriptor* e : schema.entities) {
        const EntityDescriptor* root = find(e);
        if (!groupOf.count(root)) {
            m_groups.push_back(std::make_unique<Group>());
            groupOf[root] = m_groups.back().get();
        }
        Group* g = groupOf[root];
        g->entities.push_back(e);
        auto t = std::make_unique<EntityTable>();
        t->entity = e;
        t->group = g;
        QStringList cols { QStringLiteral("pk") };
        for (size_t i = 0; i < e->properties.size(); ++i) {
            const PropertyDescriptor& p = e->properties[i];
            if (p.type == PropertyType::ToMany)
                continue;
            t->columnProperties.push_back(int(i));
            cols << quoted(p.name);
        }
        t->selectColumns = cols.join(QStringLiteral(", "));
        m_tables[e] = std::move(t);
    }
    m_container->registerContext(this);
}

ModelContext::~ModelContext()
{
    m_container->unregisterContext(this);
    // Everything dies together: drop the links first so no object searches the others.
    for (auto& object : m_owned)
        for (RelationshipSlot& s : object->m_data->relationships) {
            s.one = nullptr;
            s.many.clear();
        }
    m_owned.clear();
}

SqliteDatabase& ModelContext::db()
{
    return *m_db;
}

ModelContext::EntityTable& ModelContext::table(const EntityDescriptor& entity)
{
    auto it = m_tables.find(&entity);
    if (it == m_tables.end())
        throw PersistenceError(PersistenceError::Code::InvalidObject,
            QStringLiteral("Entity %1 is not part of this store's schema.").arg(entity.name));
    return *it->second;
}

void ModelContext::invalidateLiveCache()
{
    for (auto& [entity, t] : m_tables) {
        Q_UNUSED(entity)
        t->liveValid = false;
    }
}

void ModelContext::ensureLoaded(const EntityDescriptor& entity)
{
    EntityTable& t = table(entity);
    if (!t.group->loaded)
        loadGroup(*t.group);
}

namespace
{
struct PendingLink {
    PersistentModel* object;
    int property;
    qint64 targetPk;
};
} // namespace

void ModelContext::loadGroup(Group& group)
{
    // One read transaction: a save committed meanwhile cannot leave half-linked objects.
    db().exec(QStringLiteral("BEGIN"));
    struct EndRead {
        SqliteDatabase& db;
        ~EndRead()
        {
            try {
                db.exec(QStringLiteral("COMMIT"));
            } catch (...) {
                // A read transaction has nothing to lose.
            }
        }
    } endRead { db() };
    std::vector<PendingLink> links;
    for (const EntityDescriptor* e : group.entities) {
        EntityTable& t = table(*e);
        const qint64 rows = db().scalarInt(QStringLiteral("SELECT count(*) FROM ") + quoted(e->name));
        t.byPk.reserve(t.byPk.size() + size_t(rows));
        t.objects.reserve(t.objects.size() + size_t(rows));
        m_owned.reserve(m_owned.size() + size_t(rows));
        SqliteStatement& st = db().prepare(QStringLiteral("SELECT ") + t.selectColumns + QStringLiteral(" FROM ")
            + quoted(e->name) + QStringLiteral(" ORDER BY pk"));
        while (st.step()) {
            const qint64 pk = st.columnInt(0);
            if (t.byPk.count(pk))
                continue;
            std::unique_ptr<PersistentModel> object = e->materialize();
            PersistentModel* o = object.get();
            o->m_context = this;
            o->m_pk = pk;
            for (size_t c = 0; c < t.columnProperties.size(); ++c) {
                const int pi = t.columnProperties[c];
                const PropertyDescriptor& p = e->properties[size_t(pi)];
                const int column = int(c) + 1;
                if (p.type == PropertyType::ToOne) {
                    if (!st.isNull(column))
                        links.push_back({ o, pi, st.columnInt(column) });
                    continue;
                }
                const size_t s = size_t(e->slot[size_t(pi)]);
                if (p.externalStorage) {
                    // The column holds the byte count; the bytes load on first read.
                    o->m_data->attributes[s] = ValueCodec::read(st, column, PropertyType::Integer);
                    o->m_data->loaded[s] = st.isNull(column) ? 1 : 0;
                } else {
                    o->m_data->attributes[s] = ValueCodec::read(st, column, p.type);
                }
            }
            t.byPk.emplace(pk, o);
            t.objects.push_back(o);
            m_owned.push_back(std::move(object));
        }
        st.reset();
    }
    const PropertyDescriptor* lastProperty = nullptr;
    EntityTable* target = nullptr;
    for (const PendingLink& link : links) {
        const PropertyDescriptor& p = link.object->entity().properties[size_t(link.property)];
        if (&p != lastProperty) {
            target = &table(p.targetEntity());
            lastProperty = &p;
        }
        auto it = target->byPk.find(link.targetPk);
        if (it == target->byPk.end())
            continue;
        PersistentModel* other = it->second;
        relSlot(*link.object->m_data, link.object->entity(), link.property).one = other;
        const int inv = p.inverseIndex();
        if (inv < 0)
            continue;
        RelationshipSlot& os = relSlot(*other->m_data, other->entity(), inv);
        if (other->entity().properties[size_t(inv)].type == PropertyType::ToMany)
            os.many.append(link.object);
        else
            os.one = link.object;
    }
    for (const EntityDescriptor* e : group.entities) {
        EntityTable& t = table(*e);
        for (size_t i = 0; i < e->properties.size(); ++i) {
            const PropertyDescriptor& p = e->properties[i];
            if (!StoreSchema::isJoinOwner(p))
                continue;
            EntityTable& target = table(p.targetEntity());
            const int inv = p.inverseIndex();
            SqliteStatement& st = db().prepare(QStringLiteral("SELECT owner, target FROM ")
                + quoted(StoreSchema::joinTable(*e, p)) + QStringLiteral(" ORDER BY owner, ownerOrder, rowid"));
            while (st.step()) {
                auto o = t.byPk.find(st.columnInt(0));
                auto g = target.byPk.find(st.columnInt(1));
                if (o == t.byPk.end() || g == target.byPk.end())
                    continue;
                relSlot(*o->second->m_data, *e, int(i)).many.append(g->second);
                if (inv >= 0)
                    relSlot(*g->second->m_data, g->second->entity(), inv).many.append(o->second);
            }
            st.reset();
        }
    }
    group.loaded = true;
    invalidateLiveCache();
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

void ModelContext::adopt(std::unique_ptr<PersistentModel> object)
{
    PersistentModel* o = object.get();
    if (!o)
        return;
    if (o->m_context)
        throw PersistenceError(
            PersistenceError::Code::InvalidObject, QStringLiteral("The object already belongs to a context."));
    EntityTable& t = table(o->entity());
    // Inserting loads the group first, so a later load cannot make a second object for a row.
    ensureLoaded(o->entity());
    o->m_context = this;
    o->m_inserted = true;
    o->m_deleted = false;
    t.objects.push_back(o);
    t.liveValid = false;
    m_inserted.push_back(o);
    m_owned.push_back(std::move(object));
}

void ModelContext::noteChanged(PersistentModel* object)
{
    m_changed.insert(object);
}

void ModelContext::applyDeleteRules(PersistentModel* object)
{
    const EntityDescriptor& e = object->entity();
    for (size_t i = 0; i < e.properties.size(); ++i) {
        const PropertyDescriptor& p = e.properties[i];
        if (!p.isRelationship())
            continue;
        RelationshipSlot& s = relSlot(*object->m_data, e, int(i));
        QList<PersistentModel*> targets = p.type == PropertyType::ToOne
            ? (s.one ? QList<PersistentModel*> { s.one } : QList<PersistentModel*> {})
            : s.many;
        s.one = nullptr;
        s.many.clear();
        object->m_data->changed[i] = 1;
        const int inv = p.inverseIndex();
        const bool cascade = p.declared && p.deleteRule == DeleteRule::Cascade;
        for (PersistentModel* target : targets) {
            if (inv >= 0) {
                target->willChange();
                RelationshipSlot& ts = relSlot(*target->m_data, target->entity(), inv);
                if (ts.one == object)
                    ts.one = nullptr;
                else
                    ts.many.removeOne(object);
                target->didChange(inv);
            }
            if (cascade)
                remove(target);
        }
    }
}

void ModelContext::remove(PersistentModel* object)
{
    if (!object || object->m_deleted)
        return;
    if (object->m_context != this)
        throw PersistenceError(
            PersistenceError::Code::InvalidObject, QStringLiteral("The object does not belong to this context."));
    if (object->m_inserted) {
        // Never saved: it simply goes, with what it cascades to.
        object->m_deleted = true;
        applyDeleteRules(object);
        object->m_inserted = false;
        object->m_context = nullptr; // dropped from the pending lists at the next compaction
        m_needsCompaction = true;
    } else {
        object->willChange();
        object->m_deleted = true;
        m_deleted.push_back(object);
        applyDeleteRules(object);
    }
    invalidateLiveCache();
}

bool ModelContext::hasChanges() const
{
    return !m_changed.isEmpty() || !m_deleted.empty()
        || std::any_of(m_inserted.begin(), m_inserted.end(), [](const PersistentModel* o) { return o->m_inserted; });
}

QList<PersistentModel*> ModelContext::insertedModels() const
{
    QList<PersistentModel*> out;
    for (PersistentModel* o : m_inserted)
        if (o->m_inserted)
            out.append(o);
    return out;
}

QList<PersistentModel*> ModelContext::changedModels() const
{
    QList<PersistentModel*> out;
    for (PersistentModel* o : m_changed)
        if (!o->m_deleted)
            out.append(o);
    return out;
}

QList<PersistentModel*> ModelContext::deletedModels() const
{
    return QList<PersistentModel*>(m_deleted.begin(), m_deleted.end());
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

namespace
{
// Writes one object's row (insert or update), its changed external values and its join rows.
class RowWriter
{
public:
    explicit RowWriter(SqliteDatabase& db)
        : m_db(db)
    {
    }

    void write(PersistentModel* o, BackingData& data, bool insert)
    {
        const EntityDescriptor& e = o->entity();
        const Statements& statements = statementsFor(e);
        if (insert) {
            SqliteStatement& st = *statements.insert;
            st.bindInt(1, o->persistentIdentifier());
            int index = 2;
            for (int pi : statements.properties)
                bindColumn(st, index++, e, pi, data);
            st.run();
        } else {
            updateChangedColumns(o, data, statements);
        }
        for (size_t i = 0; i < e.properties.size(); ++i) {
            const PropertyDescriptor& p = e.properties[i];
            const size_t s = size_t(e.slot[i]);
            if (p.externalStorage && (insert || data.changed[i]) && data.loaded[s]) {
                if (!insert) {
                    SqliteStatement& del = *statements.deleteExternal;
                    del.bindInt(1, o->persistentIdentifier());
                    del.bindText(2, p.name);
                    del.run();
                }
                if (data.attributes[s].isValid()) {
                    SqliteStatement& ins = *statements.insertExternal;
                    ins.bindInt(1, o->persistentIdentifier());
                    ins.bindText(2, p.name);
                    ins.bindBlob(3, data.attributes[s].toByteArray());
                    ins.run();
                }
            }
            if (StoreSchema::isJoinOwner(p) && (insert || data.changed[i])) {
                const JoinStatements& join = joinStatementsFor(e, p);
                if (!insert) {
                    SqliteStatement& del = *join.remove;
                    del.bindInt(1, o->persistentIdentifier());
                    del.run();
                }
                SqliteStatement& ins = *join.insert;
                const QList<PersistentModel*>& targets = data.relationships[s].many;
                for (qsizetype k = 0; k < targets.size(); ++k) {
                    ins.reset();
                    ins.bindInt(1, o->persistentIdentifier());
                    ins.bindInt(2, targets[k]->persistentIdentifier());
                    ins.bindInt(3, k);
                    ins.run();
                }
            }
        }
    }

private:
    struct Statements;

    void bindColumn(SqliteStatement& st, int index, const EntityDescriptor& e, int pi, const BackingData& data)
    {
        const PropertyDescriptor& p = e.properties[size_t(pi)];
        const size_t s = size_t(e.slot[size_t(pi)]);
        if (p.type == PropertyType::ToOne) {
            PersistentModel* target = data.relationships[s].one;
            if (target)
                st.bindInt(index, target->persistentIdentifier());
            else
                st.bindNull(index);
        } else if (p.externalStorage) {
            const QVariant& v = data.attributes[s];
            if (!data.loaded[s])
                ValueCodec::bind(st, index, PropertyType::Integer, v); // the stored byte count, unchanged
            else if (v.isValid())
                st.bindInt(index, v.toByteArray().size());
            else
                st.bindNull(index);
        } else {
            ValueCodec::bind(st, index, p.type, data.attributes[s]);
        }
    }

    // Only the columns changed here are written: a column another process or context committed
    // meanwhile keeps its value. When both sides wrote the same property, this save, the later
    // one, wins for that property.
    void updateChangedColumns(PersistentModel* o, const BackingData& data, const Statements& statements)
    {
        const EntityDescriptor& e = o->entity();
        QString sql;
        std::vector<int> written;
        for (int pi : statements.properties)
            if (data.changed[size_t(pi)]) {
                sql += (written.empty() ? QString() : QStringLiteral(", ")) + quoted(e.properties[size_t(pi)].name)
                    + QStringLiteral(" = ?");
                written.push_back(pi);
            }
        bool rowExists = false;
        if (written.empty()) {
            // Only links held at the other end or in join tables changed: the row itself stays.
            SqliteStatement& st = *statements.exists;
            st.bindInt(1, o->persistentIdentifier());
            rowExists = st.step();
            st.reset();
        } else {
            SqliteStatement& st = m_db.prepare(QStringLiteral("UPDATE ") + quoted(e.name) + QStringLiteral(" SET ")
                + sql + QStringLiteral(" WHERE pk = ?"));
            int index = 1;
            for (int pi : written)
                bindColumn(st, index++, e, pi, data);
            st.bindInt(index, o->persistentIdentifier());
            st.run();
            rowExists = m_db.changes() != 0;
        }
        if (!rowExists)
            // Deleted by another context whose notice has not arrived yet: writing nothing
            // must not pass for a save.
            throw PersistenceError(PersistenceError::Code::InvalidObject,
                QStringLiteral("A %1 was deleted elsewhere before this save.").arg(e.name));
    }

    // The statements of one entity, prepared once per save rather than once per row.
    struct Statements {
        std::vector<int> properties; // column order after pk
        SqliteStatement* insert = nullptr;
        SqliteStatement* exists = nullptr;
        SqliteStatement* deleteExternal = nullptr;
        SqliteStatement* insertExternal = nullptr;
    };
    struct JoinStatements {
        SqliteStatement* remove = nullptr;
        SqliteStatement* insert = nullptr;
    };

    const Statements& statementsFor(const EntityDescriptor& e)
    {
        auto it = m_statements.find(&e);
        if (it != m_statements.end())
            return it->second;
        Statements st;
        QStringList cols;
        for (size_t i = 0; i < e.properties.size(); ++i)
            if (e.properties[i].type != PropertyType::ToMany) {
                cols << quoted(e.properties[i].name);
                st.properties.push_back(int(i));
            }
        QStringList marks(cols.size() + 1, QStringLiteral("?"));
        st.insert = &m_db.prepare(QStringLiteral("INSERT INTO ") + quoted(e.name) + QStringLiteral(" (pk, ")
            + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
            + QLatin1Char(')'));
        st.exists = &m_db.prepare(QStringLiteral("SELECT 1 FROM ") + quoted(e.name) + QStringLiteral(" WHERE pk = ?"));
        if (e.hasExternalStorage) {
            st.deleteExternal = &m_db.prepare(QStringLiteral("DELETE FROM ") + quoted(StoreSchema::externalTable(e))
                + QStringLiteral(" WHERE pk = ? AND property = ?"));
            st.insertExternal = &m_db.prepare(QStringLiteral("INSERT INTO ") + quoted(StoreSchema::externalTable(e))
                + QStringLiteral(" (pk, property, data) VALUES (?, ?, ?)"));
        }
        return m_statements.emplace(&e, std::move(st)).first->second;
    }

    const JoinStatements& joinStatementsFor(const EntityDescriptor& e, const PropertyDescriptor& p)
    {
        auto it = m_joins.find(&p);
        if (it != m_joins.end())
            return it->second;
        const QString join = quoted(StoreSchema::joinTable(e, p));
        JoinStatements st;
        st.remove = &m_db.prepare(QStringLiteral("DELETE FROM ") + join + QStringLiteral(" WHERE owner = ?"));
        st.insert = &m_db.prepare(
            QStringLiteral("INSERT INTO ") + join + QStringLiteral(" (owner, target, ownerOrder) VALUES (?, ?, ?)"));
        return m_joins.emplace(&p, st).first->second;
    }

    SqliteDatabase& m_db;
    std::unordered_map<const EntityDescriptor*, Statements> m_statements;
    std::unordered_map<const PropertyDescriptor*, JoinStatements> m_joins;
};

QStringList changedNames(const EntityDescriptor& e, const BackingData& data)
{
    QStringList out;
    for (size_t i = 0; i < e.properties.size(); ++i)
        if (data.changed[i])
            out << e.properties[i].name;
    return out;
}
} // namespace

void ModelContext::save()
{
    compact();
    if (!hasChanges())
        return;
    QString injected;
    if (m_container->takeInjectedFailure(&injected))
        throw PersistenceError(PersistenceError::Code::InjectedFailure, injected);

    std::vector<PersistentModel*> updated;
    for (PersistentModel* o : m_changed)
        if (!o->m_deleted && !o->m_inserted)
            updated.push_back(o);
    // Every linked object must be stored by this context, or the row would point nowhere.
    auto checkLinks = [this](PersistentModel* o) {
        for (const RelationshipSlot& s : o->m_data->relationships) {
            auto check = [this](PersistentModel* t) {
                if (t && (t->m_context != this || t->m_deleted))
                    throw PersistenceError(PersistenceError::Code::InvalidObject,
                        QStringLiteral("A related %1 was not inserted into the context.").arg(t->entity().name));
            };
            check(s.one);
            for (PersistentModel* t : s.many)
                check(t);
        }
    };
    for (PersistentModel* o : m_inserted)
        checkLinks(o);
    for (PersistentModel* o : updated)
        checkLinks(o);

    std::vector<PersistentModel*> assigned;
    try {
        SqliteTransaction transaction(db());
        // A pk is never given twice, even after its row was deleted: a context that has not yet
        // heard of the deletion must not find its stale object on a new row.
        std::unordered_map<const EntityDescriptor*, qint64> next;
        for (PersistentModel* o : m_inserted) {
            auto it = next.find(&o->entity());
            if (it == next.end()) {
                const qint64 inTable
                    = db().scalarInt(QStringLiteral("SELECT COALESCE(MAX(pk), 0) FROM ") + quoted(o->entity().name));
                SqliteStatement& mark = db().prepare(QStringLiteral("SELECT value FROM ")
                    + quoted(StoreSchema::metadataTable()) + QStringLiteral(" WHERE key = ?"));
                mark.bindText(1, QStringLiteral("pk.") + o->entity().name);
                const qint64 issued = mark.step() ? mark.columnText(0).toLongLong() : 0;
                mark.reset();
                it = next.emplace(&o->entity(), std::max(inTable, issued)).first;
            }
            o->m_pk = ++it->second;
            assigned.push_back(o);
        }
        for (const auto& [entity, last] : next) {
            SqliteStatement& mark = db().prepare(QStringLiteral("INSERT OR REPLACE INTO ")
                + quoted(StoreSchema::metadataTable()) + QStringLiteral(" (key, value) VALUES (?, ?)"));
            mark.bindText(1, QStringLiteral("pk.") + entity->name);
            mark.bindText(2, QString::number(last));
            mark.run();
        }
        RowWriter writer(db());
        for (PersistentModel* o : m_inserted)
            writer.write(o, *o->m_data, true);
        for (PersistentModel* o : updated)
            writer.write(o, *o->m_data, false);
        std::unordered_map<const EntityDescriptor*, SqliteStatement*> deletes;
        for (PersistentModel* o : m_deleted) {
            SqliteStatement*& del = deletes[&o->entity()];
            if (!del)
                del = &db().prepare(
                    QStringLiteral("DELETE FROM ") + quoted(o->entity().name) + QStringLiteral(" WHERE pk = ?"));
            del->bindInt(1, o->m_pk);
            del->run();
        }
        transaction.commit();
    } catch (...) {
        for (PersistentModel* o : assigned)
            o->m_pk = 0;
        throw;
    }

    ChangeNotice notice;
    for (PersistentModel* o : m_inserted) {
        notice.entries.append({ o->entity().name, o->m_pk, recordId(o), ChangeNotice::Kind::Inserted, {} });
        o->m_inserted = false;
        std::fill(o->m_data->changed.begin(), o->m_data->changed.end(), 0);
        table(o->entity()).byPk.emplace(o->m_pk, o);
    }
    for (PersistentModel* o : updated) {
        notice.entries.append({ o->entity().name, o->m_pk, recordId(o), ChangeNotice::Kind::Updated,
            changedNames(o->entity(), *o->m_data) });
        o->m_snapshot.reset();
        std::fill(o->m_data->changed.begin(), o->m_data->changed.end(), 0);
    }
    std::unordered_set<EntityTable*> compact;
    for (PersistentModel* o : m_deleted) {
        QUuid id;
        if (o->m_snapshot) {
            // The id as it was stored, even if the object was changed before its deletion.
            const int idIndex = o->entity().indexOf(QStringLiteral("id"));
            if (idIndex >= 0 && o->entity().properties[size_t(idIndex)].type == PropertyType::Uuid)
                id = o->m_snapshot->attributes[size_t(o->entity().slot[size_t(idIndex)])].toUuid();
        }
        notice.entries.append({ o->entity().name, o->m_pk, id, ChangeNotice::Kind::Deleted, {} });
        EntityTable& t = table(o->entity());
        t.byPk.erase(o->m_pk);
        compact.insert(&t);
        o->m_snapshot.reset();
        o->m_context = nullptr;
    }
    for (EntityTable* t : compact)
        std::erase_if(t->objects, [](PersistentModel* o) { return o->m_context == nullptr; });
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();
    invalidateLiveCache();

    emit didSave(notice);
    m_container->broadcast(this, notice);
}

void ModelContext::rollback()
{
    ChangeNotice notice;
    compact();
    for (PersistentModel* o : m_inserted) {
        notice.entries.append({ o->entity().name, 0, {}, ChangeNotice::Kind::Deleted, {} });
        o->unlinkEverything();
        o->m_inserted = false;
        o->m_deleted = true;
        o->m_context = nullptr;
    }
    m_needsCompaction = !m_inserted.empty();
    m_inserted.clear();
    compact();
    for (PersistentModel* o : m_changed) {
        if (o->m_snapshot) {
            *o->m_data = std::move(*o->m_snapshot);
            o->m_snapshot.reset();
        }
        o->m_deleted = false;
        std::fill(o->m_data->changed.begin(), o->m_data->changed.end(), 0);
        notice.entries.append({ o->entity().name, o->m_pk, recordId(o), ChangeNotice::Kind::Updated, {} });
    }
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();
    invalidateLiveCache();
    if (!notice.isEmpty())
        emit objectsDidChange(notice);
}

void ModelContext::detach(PersistentModel* object)
{
    if (!object || object->m_context != this)
        return;
    const EntityDescriptor& e = object->entity();
    // The store cascaded this deletion to rows the saving context may never have known:
    // the same objects go here.
    std::vector<PersistentModel*> cascaded;
    for (size_t i = 0; i < e.properties.size(); ++i) {
        const PropertyDescriptor& p = e.properties[i];
        if (!p.isRelationship() || !p.declared || p.deleteRule != DeleteRule::Cascade)
            continue;
        const RelationshipSlot& s = relSlot(*object->m_data, e, int(i));
        cascaded.insert(cascaded.end(), s.many.begin(), s.many.end());
        if (s.one)
            cascaded.push_back(s.one);
    }
    // Both the current and the last saved state of every linked object forget it, so a later
    // rollback cannot bring a link to a row that no longer exists.
    for (size_t i = 0; i < e.properties.size(); ++i) {
        const PropertyDescriptor& p = e.properties[i];
        if (!p.isRelationship())
            continue;
        const int inv = p.inverseIndex();
        if (inv < 0)
            continue;
        QList<PersistentModel*> linked;
        for (BackingData* view : { object->m_data.get(), object->m_snapshot.get() }) {
            if (!view)
                continue;
            const RelationshipSlot& s = relSlot(*view, e, int(i));
            if (s.one)
                linked.append(s.one);
            linked.append(s.many);
        }
        for (PersistentModel* other : linked) {
            for (BackingData* view : { other->m_data.get(), other->m_snapshot.get() }) {
                if (!view)
                    continue;
                RelationshipSlot& os = relSlot(*view, other->entity(), inv);
                if (os.one == object)
                    os.one = nullptr;
                os.many.removeAll(object);
            }
        }
    }
    for (RelationshipSlot& s : object->m_data->relationships) {
        s.one = nullptr;
        s.many.clear();
    }
    object->m_deleted = true;
    object->m_snapshot.reset();
    object->m_inserted = false;
    m_changed.remove(object);
    table(e).byPk.erase(object->m_pk);
    object->m_context = nullptr; // the tables drop it at their next compaction
    m_needsCompaction = true;
    for (PersistentModel* child : cascaded)
        detach(child);
}

void ModelContext::compact()
{
    if (!m_needsCompaction)
        return;
    const auto gone = [this](PersistentModel* o) { return o->m_context != this; };
    for (auto& [entity, t] : m_tables) {
        Q_UNUSED(entity)
        std::erase_if(t->objects, gone);
        t->liveValid = false;
    }
    std::erase_if(m_inserted, [this](PersistentModel* o) { return o->m_context != this || !o->m_inserted; });
    std::erase_if(m_deleted, gone);
    m_needsCompaction = false;
}

void ModelContext::merge(const ChangeNotice& notice)
{
    bool touched = false;
    std::vector<PendingLink> links;
    std::vector<PersistentModel*> refreshed;
    for (const ChangeNotice::Entry& entry : notice.entries) {
        EntityTable* t = nullptr;
        for (auto& [entity, table] : m_tables)
            if (entity->name == entry.entity)
                t = table.get();
        if (!t || !t->group->loaded)
            continue;
        touched = true;
        auto it = t->byPk.find(entry.pk);
        PersistentModel* o = it == t->byPk.end() ? nullptr : it->second;
        if (entry.kind == ChangeNotice::Kind::Deleted) {
            if (o)
                detach(o);
            continue;
        }
        if (o && o->m_deleted)
            continue; // deleted here: this context's save decides
        const EntityDescriptor& e = *t->entity;
        SqliteStatement& st = db().prepare(QStringLiteral("SELECT ") + t->selectColumns + QStringLiteral(" FROM ")
            + quoted(e.name) + QStringLiteral(" WHERE pk = ?"));
        st.bindInt(1, entry.pk);
        if (!st.step()) {
            st.reset();
            if (o)
                detach(o);
            continue;
        }
        if (!o) {
            std::unique_ptr<PersistentModel> object = e.materialize();
            o = object.get();
            o->m_context = this;
            o->m_pk = entry.pk;
            t->byPk.emplace(entry.pk, o);
            t->objects.push_back(o);
            m_owned.push_back(std::move(object));
        }
        // An object with local edits keeps them; what it did not change takes the stored value,
        // in its current and in its last saved state, so its save writes no stale column back.
        const bool edited = o->m_snapshot != nullptr;
        for (size_t c = 0; c < t->columnProperties.size(); ++c) {
            const int pi = t->columnProperties[c];
            const PropertyDescriptor& p = e.properties[size_t(pi)];
            const int column = int(c) + 1;
            if (p.type == PropertyType::ToOne) {
                if (!edited)
                    links.push_back({ o, pi, st.isNull(column) ? 0 : st.columnInt(column) });
                continue;
            }
            const size_t s = size_t(e.slot[size_t(pi)]);
            QVariant value = p.externalStorage ? ValueCodec::read(st, column, PropertyType::Integer)
                                               : ValueCodec::read(st, column, p.type);
            const char loaded = (p.externalStorage && !st.isNull(column)) ? 0 : 1;
            if (edited) {
                o->m_snapshot->attributes[s] = value;
                o->m_snapshot->loaded[s] = loaded;
                if (o->m_data->changed[size_t(pi)])
                    continue;
            }
            o->m_data->attributes[s] = std::move(value);
            o->m_data->loaded[s] = loaded;
        }
        st.reset();
        if (!edited)
            refreshed.push_back(o);
    }
    for (const PendingLink& link : links) {
        PersistentModel* o = link.object;
        const PropertyDescriptor& p = o->entity().properties[size_t(link.property)];
        EntityTable& target = table(p.targetEntity());
        auto found = target.byPk.find(link.targetPk);
        PersistentModel* wanted = found == target.byPk.end() ? nullptr : found->second;
        RelationshipSlot& s = relSlot(*o->m_data, o->entity(), link.property);
        if (s.one == wanted)
            continue;
        const int inv = p.inverseIndex();
        if (s.one && inv >= 0) {
            for (BackingData* view : { s.one->m_data.get(), s.one->m_snapshot.get() }) {
                if (!view)
                    continue;
                RelationshipSlot& os = relSlot(*view, s.one->entity(), inv);
                if (os.one == o)
                    os.one = nullptr;
                else
                    os.many.removeOne(o);
            }
        }
        s.one = wanted;
        if (wanted && inv >= 0) {
            const bool many = wanted->entity().properties[size_t(inv)].type == PropertyType::ToMany;
            RelationshipSlot& ws = relSlot(*wanted->m_data, wanted->entity(), inv);
            if (many)
                ws.many.append(o);
            else
                ws.one = o;
            if (wanted->m_snapshot) {
                RelationshipSlot& ss = relSlot(*wanted->m_snapshot, wanted->entity(), inv);
                if (!many)
                    ss.one = o;
                else if (!ss.many.contains(o))
                    ss.many.append(o);
            }
        }
    }
    for (PersistentModel* o : refreshed) {
        const EntityDescriptor& e = o->entity();
        for (size_t i = 0; i < e.properties.size(); ++i) {
            const PropertyDescriptor& p = e.properties[i];
            if (!StoreSchema::isJoinOwner(p))
                continue;
            EntityTable& target = table(p.targetEntity());
            const int inv = p.inverseIndex();
            QList<PersistentModel*> wanted;
            SqliteStatement& st = db().prepare(QStringLiteral("SELECT target FROM ")
                + quoted(StoreSchema::joinTable(e, p)) + QStringLiteral(" WHERE owner = ? ORDER BY ownerOrder, rowid"));
            st.bindInt(1, o->m_pk);
            while (st.step()) {
                auto g = target.byPk.find(st.columnInt(0));
                if (g != target.byPk.end())
                    wanted.append(g->second);
            }
            st.reset();
            RelationshipSlot& s = relSlot(*o->m_data, e, int(i));
            if (inv >= 0) {
                for (PersistentModel* old : s.many)
                    if (!wanted.contains(old))
                        for (BackingData* view : { old->m_data.get(), old->m_snapshot.get() })
                            if (view)
                                relSlot(*view, old->entity(), inv).many.removeOne(o);
                for (PersistentModel* w : wanted)
                    if (!s.many.contains(w)) {
                        relSlot(*w->m_data, w->entity(), inv).many.append(o);
                        if (w->m_snapshot && !relSlot(*w->m_snapshot, w->entity(), inv).many.contains(o))
                            relSlot(*w->m_snapshot, w->entity(), inv).many.append(o);
                    }
            }
            s.many = wanted;
        }
    }
    if (!touched)
        return;
    compact();
    invalidateLiveCache();
    emit objectsDidChange(notice);
}
