// ModelContext: taking in what other contexts and other processes committed.
#include "persistence/ModelContext.h"

#include "persistence/ModelContextInternals.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"

#include <unordered_set>

using StoreSchema::quoted;

// Brings rows committed elsewhere into the objects this context already holds, either for the
// entries of one notice or by reading every loaded table again once the store's data version has
// moved. Both ways pass each row through applyRow, collect its to-one links, and resolve these
// only after the rows are in; the join lists follow, since they too look their targets up among
// the objects in memory. The live cache is then dropped and one combined notice goes out, if it
// has entries.
void ModelContext::merge(const ChangeNotice& notice)
{
    if (m_slice)
        return; // a sliced read sees the store as it was when it began
    bool touched = false;
    NoticeBuilder changes;
    std::vector<PendingLink> links;
    std::vector<PersistentModel*> refreshed;
    for (const ChangeNotice::Entry& entry : notice.entries) {
        auto found = m_tables.find(entry.entity);
        // A group not loaded yet has no objects to update; loadGroup will read its rows as they
        // stand when it is first needed.
        if (found == m_tables.end() || !found->second->group->loaded)
            continue;
        EntityTable& t = *found->second;
        touched = true;
        PersistentModel* o = t.byPk.find(entry.pk);
        if (entry.kind == ChangeNotice::Kind::Deleted) {
            detach(o, &changes);
            continue;
        }
        if (o && o->m_deleted)
            continue; // deleted here: this context's save decides
        SqliteStatement& st = db().prepare(QStringLiteral("SELECT ") + t.selectColumns + QStringLiteral(" FROM ")
            + quoted(t.entity->name) + QStringLiteral(" WHERE pk = ?"));
        st.bindInt(1, entry.pk);
        // The entry can be older than the store: a row deleted again since then is handled as a
        // deletion.
        if (!st.step()) {
            st.reset();
            detach(o, &changes);
            continue;
        }
        bool edited = false;
        if (!o) {
            o = materializeRow(t, entry.pk);
            applyRow(t, o, st, true, links, nullptr);
            changes.inserted(o);
        } else {
            edited = applyRow(t, o, st, false, links, &changes);
            // Reported even where applyRow saw no difference: an attachment of 10 bytes replaced
            // by another 10 compares equal, as only sizes are compared, and join lists are not in
            // the row.
            for (int property : entry.properties)
                changes.updated(o, property);
        }
        st.reset();
        // A locally edited object keeps its join lists, just as applyRow queued no to-one links
        // for it.
        if (!edited)
            refreshed.push_back(o);
    }
    // Waits for the whole notice: the first entry may point to a row that the second one creates.
    resolveLinks(links, &changes);
    for (PersistentModel* o : refreshed) {
        const EntityDescriptor& e = o->entity();
        for (size_t i = 0; i < e.properties.size(); ++i)
            if (StoreSchema::isJoinOwner(e.properties[i]))
                setStoredMany(o, int(i), storedMany(o, int(i)), &changes);
    }
    if (!touched)
        return;
    compact();
    invalidateLiveCache();
    const ChangeNotice merged = changes.take();
    if (!merged.isEmpty())
        emit objectsDidChange(merged);
}

bool ModelContext::refreshFromStore()
{
    if (m_slice)
        return false;
    // Read before the snapshot begins: if a commit lands in between, its rows are read now under
    // the older number, and the next call merely reads them again instead of missing them.
    const qint64 version = db().scalarInt(QStringLiteral("PRAGMA data_version"));
    if (version == m_dataVersion)
        return false;
    NoticeBuilder changes;
    std::vector<PendingLink> links;
    std::vector<PersistentModel*> gone;
    {
        const ModelContextDetail::ReadSnapshot snapshot(db());
        for (const auto& group : m_groups) {
            if (!group->loaded)
                continue;
            for (const EntityDescriptor* e : group->entities) {
                EntityTable& t = table(*e);
                std::unordered_set<qint64> stored;
                stored.reserve(t.byPk.size());
                SqliteStatement& st = db().prepare(QStringLiteral("SELECT ") + t.selectColumns
                    + QStringLiteral(" FROM ") + quoted(e->name) + QStringLiteral(" ORDER BY pk"));
                while (st.step()) {
                    const qint64 pk = st.columnInt(0);
                    stored.insert(pk);
                    PersistentModel* known = t.byPk.find(pk);
                    if (!known) {
                        PersistentModel* o = materializeRow(t, pk);
                        applyRow(t, o, st, true, links, nullptr);
                        changes.inserted(o);
                    } else if (!known->m_deleted) { // deleted here: this context's save decides
                        applyRow(t, known, st, false, links, &changes);
                    }
                }
                st.reset();
                // With 1, 2 and 3 in byPk and rows 1 and 3 stored, object 2 is gone. Such objects
                // are gathered first and detached after the walk.
                t.byPk.forEach([&](qint64 pk, PersistentModel* o) {
                    if (!stored.count(pk))
                        gone.push_back(o);
                });
            }
        }
        for (PersistentModel* o : gone)
            detach(o, &changes);
        resolveLinks(links, &changes);
        for (const auto& group : m_groups) {
            if (!group->loaded)
                continue;
            for (const EntityDescriptor* e : group->entities) {
                EntityTable& t = table(*e);
                for (size_t i = 0; i < e->properties.size(); ++i) {
                    const PropertyDescriptor& p = e->properties[i];
                    if (!StoreSchema::isJoinOwner(p))
                        continue;
                    EntityTable& target = table(p.targetEntity());
                    // One pass over the join table serves all owners; rows (4, 9) then (4, 7) give
                    // owner 4 the list 9, 7.
                    std::unordered_map<qint64, QList<PersistentModel*>> byOwner;
                    SqliteStatement& st = db().prepare(QStringLiteral("SELECT owner, target FROM ")
                        + quoted(StoreSchema::joinTable(*e, p)) + QStringLiteral(" ORDER BY owner, ownerOrder, rowid"));
                    while (st.step()) {
                        if (PersistentModel* g = target.byPk.find(st.columnInt(1)))
                            byOwner[st.columnInt(0)].append(g);
                    }
                    st.reset();
                    t.byPk.forEach([&](qint64 pk, PersistentModel* o) {
                        // An owner with local edits keeps its list, as its other values.
                        if (o->m_snapshot || o->m_deleted)
                            return;
                        auto wanted = byOwner.find(pk);
                        // An owner without rows gets an empty list, so links removed elsewhere
                        // disappear here too.
                        setStoredMany(
                            o, int(i), wanted == byOwner.end() ? QList<PersistentModel*>() : wanted->second, &changes);
                    });
                }
            }
        }
    }
    // Set only after the whole pass: an exception before this leaves the old number, and the next
    // call tries again.
    m_dataVersion = version;
    compact();
    invalidateLiveCache();
    const ChangeNotice refreshed = changes.take();
    // False also covers a commit that changed nothing held here, such as one to a table not
    // loaded.
    if (refreshed.isEmpty())
        return false;
    emit objectsDidChange(refreshed);
    return true;
}
