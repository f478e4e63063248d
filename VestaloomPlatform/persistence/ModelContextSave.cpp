// ModelContext: saving pending changes in one transaction, and rolling them back.
#include "persistence/ModelContext.h"

#include "persistence/ModelContainer.h"
#include "persistence/ModelContextInternals.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"
#include "persistence/ValueCodec.h"

#include <QMetaType>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

using StoreSchema::quoted;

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
        writeRow(o, data, insert);
        writeJoins(o, data, insert);
    }

    // The row and its external values, without the join rows.
    void writeRow(PersistentModel* o, BackingData& data, bool insert)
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
            if (p.externalStorage && (insert || data.changed()[i]) && data.loaded()[s]) {
                if (!insert) {
                    SqliteStatement& del = *statements.deleteExternal;
                    del.bindInt(1, o->persistentIdentifier());
                    del.bindText(2, p.name);
                    del.run();
                }
                if (data.attribute(s).isValid()) {
                    SqliteStatement& ins = *statements.insertExternal;
                    ins.bindInt(1, o->persistentIdentifier());
                    ins.bindText(2, p.name);
                    ins.bindBlob(3, data.attribute(s).toByteArray());
                    ins.run();
                }
            }
        }
    }

    void writeJoins(PersistentModel* o, BackingData& data, bool insert)
    {
        const EntityDescriptor& e = o->entity();
        for (size_t i = 0; i < e.properties.size(); ++i) {
            const PropertyDescriptor& p = e.properties[i];
            if (StoreSchema::isJoinOwner(p) && (insert || data.changed()[i])) {
                const JoinStatements& join = joinStatementsFor(e, p);
                if (!insert) {
                    SqliteStatement& del = *join.remove;
                    del.bindInt(1, o->persistentIdentifier());
                    del.run();
                }
                SqliteStatement& ins = *join.insert;
                const QList<PersistentModel*>& targets = data.many(e, int(i));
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
            PersistentModel* target = data.one(e, pi);
            if (target)
                st.bindInt(index, target->persistentIdentifier());
            else
                st.bindNull(index);
        } else if (p.externalStorage) {
            const QVariant& v = data.attribute(s);
            if (!data.loaded()[s])
                ValueCodec::bind(st, index, PropertyType::Integer, v); // the stored byte count, unchanged
            else if (v.isValid())
                st.bindInt(index, v.toByteArray().size());
            else
                st.bindNull(index);
        } else {
            const QVariant& v = data.attribute(s);
            // Texts and identifiers, most of a row's values, go to SQLite without a temporary
            // string each; the bytes are those ValueCodec writes.
            if (p.type == PropertyType::Text && v.metaType() == QMetaType::fromType<QString>())
                st.bindUtf8(index, utf8(*static_cast<const QString*>(v.constData())));
            else if (p.type == PropertyType::Uuid && v.metaType() == QMetaType::fromType<QUuid>())
                st.bindUtf8(index, uuidText(*static_cast<const QUuid*>(v.constData())));
            else
                ValueCodec::bind(st, index, p.type, v);
        }
    }

    // The text as QString::toUtf8() writes it (a lone surrogate as '?'), in a reused buffer.
    std::string_view utf8(const QString& text)
    {
        m_text.resize(size_t(text.size()) * 3);
        char* out = m_text.data();
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const end = p + text.size();
        for (; p < end; ++p) {
            char32_t c = *p;
            if (c < 0x80) {
                *out++ = char(c);
                continue;
            }
            if (c >= 0xD800 && c <= 0xDFFF) {
                if (c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
                    ++p;
                } else {
                    *out++ = '?';
                    continue;
                }
            }
            if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xF0 | (c >> 18));
                *out++ = char(0x80 | ((c >> 12) & 0x3F));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        return std::string_view(m_text.data(), size_t(out - m_text.data()));
    }

    // Upper-case hexadecimal without braces, as ValueCodec stores an identifier.
    std::string_view uuidText(const QUuid& id)
    {
        static const char hex[] = "0123456789ABCDEF";
        const uchar bytes[16] = { uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
            uchar(id.data2 >> 8), uchar(id.data2), uchar(id.data3 >> 8), uchar(id.data3), id.data4[0], id.data4[1],
            id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7] };
        char* out = m_uuid;
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *out++ = '-';
            *out++ = hex[bytes[i] >> 4];
            *out++ = hex[bytes[i] & 0xF];
        }
        return std::string_view(m_uuid, sizeof m_uuid);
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
            if (data.changed()[size_t(pi)]) {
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
    std::string m_text;
    char m_uuid[36];
    std::unordered_map<const EntityDescriptor*, Statements> m_statements;
    std::unordered_map<const PropertyDescriptor*, JoinStatements> m_joins;
};

// The inserted objects in an order where each row comes after the rows its links point to, entity
// by entity. Deferred foreign keys would accept any order, but while a written row points to one
// not yet written, SQLite looks for the children of every parent row inserted after it, with a
// full scan of each child table whose index is set aside for the bulk insert: a large import
// would grow with the square of its size.
std::vector<PersistentModel*> parentsFirst(const std::vector<PersistentModel*>& inserted)
{
    std::vector<const EntityDescriptor*> seen;
    std::unordered_map<const EntityDescriptor*, std::vector<PersistentModel*>> byEntity;
    for (PersistentModel* o : inserted) {
        auto [it, added] = byEntity.try_emplace(&o->entity());
        if (added)
            seen.push_back(&o->entity());
        it->second.push_back(o);
    }
    std::vector<const EntityDescriptor*> order;
    std::unordered_map<const EntityDescriptor*, bool> visited;
    const std::function<void(const EntityDescriptor*)> place = [&](const EntityDescriptor* e) {
        if (!visited.try_emplace(e, true).second)
            return; // placed already, or on a cycle of links: the order of first insertion stands
        for (const PropertyDescriptor& p : e->properties)
            if (p.type == PropertyType::ToOne && p.targetEntity && byEntity.count(&p.targetEntity()))
                place(&p.targetEntity());
        order.push_back(e);
    };
    for (const EntityDescriptor* e : seen)
        place(e);
    std::vector<PersistentModel*> out;
    out.reserve(inserted.size());
    for (const EntityDescriptor* e : order) {
        const std::vector<PersistentModel*>& objects = byEntity[e];
        out.insert(out.end(), objects.begin(), objects.end());
    }
    return out;
}

std::vector<StoreSchema::Index> dropIndexesForBulkInsert(
    SqliteDatabase& db, const std::unordered_map<const EntityDescriptor*, qint64>& insertsIntoEmpty)
{
    // Many rows into an empty table are written faster without its secondary indexes, each then
    // made in one pass (a sort) instead of row by row. Only the indexes the store has are dropped
    // and made again, inside the save's transaction: a failure leaves them as they were.
    constexpr qint64 kBulkRows = 1000;
    std::vector<StoreSchema::Index> dropped;
    for (const auto& [entity, rows] : insertsIntoEmpty) {
        if (rows < kBulkRows)
            continue;
        for (StoreSchema::Index& index : StoreSchema::secondaryIndexes(*entity)) {
            SqliteStatement& exists = db.prepare(QStringLiteral(
                "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? AND tbl_name = ?"));
            exists.bindText(1, index.name);
            exists.bindText(2, index.table);
            const bool present = exists.step() && exists.columnInt(0) > 0;
            exists.reset();
            if (!present)
                continue;
            db.exec(QStringLiteral("DROP INDEX ") + quoted(index.name));
            dropped.push_back(std::move(index));
        }
    }
    return dropped;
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
        auto check = [this](PersistentModel* t) {
            if (t && (t->m_context != this || t->m_deleted))
                throw PersistenceError(PersistenceError::Code::InvalidObject,
                    QStringLiteral("A related %1 was not inserted into the context.").arg(t->entity().name));
        };
        for (PersistentModel* t : o->m_data->ones())
            check(t);
        for (const QList<PersistentModel*>& many : o->m_data->manys())
            for (PersistentModel* t : many)
                check(t);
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
        std::unordered_map<const EntityDescriptor*, qint64> insertsIntoEmpty;
        for (PersistentModel* o : m_inserted) {
            auto it = next.find(&o->entity());
            if (it == next.end()) {
                const qint64 inTable
                    = db().scalarInt(QStringLiteral("SELECT COALESCE(MAX(pk), 0) FROM ") + quoted(o->entity().name));
                if (inTable == 0)
                    insertsIntoEmpty.emplace(&o->entity(), 0);
                SqliteStatement& mark = db().prepare(QStringLiteral("SELECT value FROM ")
                    + quoted(StoreSchema::metadataTable()) + QStringLiteral(" WHERE key = ?"));
                mark.bindText(1, QStringLiteral("pk.") + o->entity().name);
                const qint64 issued = mark.step() ? mark.columnText(0).toLongLong() : 0;
                mark.reset();
                it = next.emplace(&o->entity(), std::max(inTable, issued)).first;
            }
            o->m_pk = ++it->second;
            assigned.push_back(o);
            if (const auto empty = insertsIntoEmpty.find(&o->entity()); empty != insertsIntoEmpty.end())
                ++empty->second;
        }
        for (const auto& [entity, last] : next) {
            SqliteStatement& mark = db().prepare(QStringLiteral("INSERT OR REPLACE INTO ")
                + quoted(StoreSchema::metadataTable()) + QStringLiteral(" (key, value) VALUES (?, ?)"));
            mark.bindText(1, QStringLiteral("pk.") + entity->name);
            mark.bindText(2, QString::number(last));
            mark.run();
        }
        const std::vector<StoreSchema::Index> rebuilt = dropIndexesForBulkInsert(db(), insertsIntoEmpty);
        RowWriter writer(db());
        // Join rows last, once the rows at both of their ends are written.
        const std::vector<PersistentModel*> rows = parentsFirst(m_inserted);
        for (PersistentModel* o : rows)
            writer.writeRow(o, *o->m_data, true);
        for (PersistentModel* o : rows)
            writer.writeJoins(o, *o->m_data, true);
        for (const StoreSchema::Index& index : rebuilt)
            db().exec(index.create);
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

    NoticeBuilder notice;
    notice.reserve(qsizetype(m_inserted.size() + updated.size() + m_deleted.size()));
    for (PersistentModel* o : m_inserted) {
        notice.inserted(o);
        o->m_inserted = false;
        o->m_data->changed().clear();
        table(o->entity()).byPk.insert(o->m_pk, o);
    }
    for (PersistentModel* o : updated) {
        for (size_t i = 0; i < o->m_data->changed().size(); ++i)
            if (o->m_data->changed()[i])
                notice.updated(o, int(i));
        o->m_snapshot.reset();
        o->m_data->changed().clear();
    }
    std::unordered_set<EntityTable*> compact;
    for (PersistentModel* o : m_deleted) {
        // The id as it was stored, even if the object was changed before its deletion.
        notice.deleted(o, o->m_pk, ModelContextDetail::recordId(o, o->m_snapshot ? *o->m_snapshot : *o->m_data));
        EntityTable& t = table(o->entity());
        t.byPk.erase(o->m_pk);
        compact.insert(&t);
        o->m_snapshot.reset();
        o->m_context = nullptr;
    }
    // Only deletions change which objects are live (an insertion already made its table read
    // them again): a save of edits keeps every list of live objects, which a count after each save
    // would otherwise rebuild over the whole store.
    for (EntityTable* t : compact) {
        std::erase_if(t->objects, [](PersistentModel* o) { return o->m_context == nullptr; });
        t->liveValid = false;
    }
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();

    const ChangeNotice sent = notice.take();
    emit didSave(sent);
    m_container->broadcast(this, sent);
}

void ModelContext::rollback()
{
    NoticeBuilder notice;
    compact();
    for (PersistentModel* o : m_inserted) {
        notice.deleted(o, 0, ModelContextDetail::recordId(o, *o->m_data));
        o->unlinkEverything();
        o->m_inserted = false;
        o->m_deleted = true;
        o->m_context = nullptr;
    }
    m_needsCompaction = !m_inserted.empty();
    m_inserted.clear();
    compact();
    for (PersistentModel* o : m_changed) {
        const bool cameBack = o->m_deleted;
        std::vector<int> reverted;
        for (size_t i = 0; i < o->m_data->changed().size(); ++i)
            if (o->m_data->changed()[i])
                reverted.push_back(int(i));
        if (o->m_snapshot) {
            *o->m_data = std::move(*o->m_snapshot);
            o->m_snapshot.reset();
        }
        o->m_deleted = false;
        o->m_data->changed().clear();
        if (cameBack)
            notice.inserted(o);
        for (int property : reverted)
            notice.updated(o, property);
    }
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();
    invalidateLiveCache();
    const ChangeNotice sent = notice.take();
    if (!sent.isEmpty())
        emit objectsDidChange(sent);
}
