// A unit of work over a container: identity map, insert and remove with their delete rules, link upkeep.
#include "persistence/ModelContext.h"

#include "persistence/ModelContainer.h"
#include "persistence/ModelContextInternals.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreSchema.h"

using StoreSchema::quoted;

// Gives a null UUID when the entity has no property named "id" or when that property is not of
// type Uuid. The property index is translated through the entity's slot table, because attribute
// values are stored by slot and not by property position.
QUuid ModelContextDetail::recordId(const PersistentModel* object, const BackingData& data)
{
    const EntityDescriptor& e = object->entity();
    const int idIndex = e.indexOf(QStringLiteral("id"));
    if (idIndex < 0 || e.properties[size_t(idIndex)].type != PropertyType::Uuid)
        return {};
    return data.attribute(size_t(e.slot[size_t(idIndex)])).toUuid();
}

// Keeps one entry per object: the index maps the object to its position in the entries, so the
// first object gets 0 and the next 1. The kind given here counts only when the entry is new;
// callers that must override an earlier kind set it themselves. A position is kept instead of a
// pointer because appending can move the entries, so the returned reference should not be held
// across another call.
ChangeNotice::Entry& ModelContext::NoticeBuilder::entryFor(PersistentModel* object, ChangeNotice::Kind kind)
{
    auto [it, added] = m_index.try_emplace(object, m_notice.entries.size());
    if (added) {
        ChangeNotice::Entry entry;
        entry.entity = &object->entity();
        entry.pk = object->m_pk;
        // The last saved state is preferred, so an unsaved local edit of the id does not change
        // the identity the notice reports.
        entry.id = ModelContextDetail::recordId(object, object->m_snapshot ? *object->m_snapshot : *object->m_data);
        entry.kind = kind;
        entry.object = object;
        m_notice.entries.append(std::move(entry));
    }
    return m_notice.entries[it->second];
}

// Insertion outranks an update noted earlier for the same object, and its property list is emptied
// because the whole object is new.
void ModelContext::NoticeBuilder::inserted(PersistentModel* object)
{
    ChangeNotice::Entry& entry = entryFor(object, ChangeNotice::Kind::Inserted);
    entry.kind = ChangeNotice::Kind::Inserted;
    entry.properties.clear();
}

void ModelContext::NoticeBuilder::updated(PersistentModel* object, int property)
{
    ChangeNotice::Entry& entry = entryFor(object, ChangeNotice::Kind::Updated);
    // Property indices are kept for updates alone: after inserted(), a call with property 3 leaves
    // the list empty. The search keeps an index from being listed twice.
    if (entry.kind == ChangeNotice::Kind::Updated && !entry.properties.contains(property))
        entry.properties.append(property);
}

void ModelContext::NoticeBuilder::deleted(PersistentModel* object, qint64 pk, const QUuid& id)
{
    ChangeNotice::Entry& entry = entryFor(object, ChangeNotice::Kind::Deleted);
    entry.kind = ChangeNotice::Kind::Deleted;
    entry.pk = pk;
    entry.id = id;
    entry.properties.clear();
}

void ModelContext::NoticeBuilder::reserve(qsizetype objects)
{
    m_index.reserve(size_t(objects));
    m_notice.entries.reserve(objects);
}

// Sorts each property list, so updates noted as 5, 2, 5 come out as 2, 5. The index is cleared
// along with the entries because its positions would otherwise point into a list that has been
// handed over; the builder can then start a new notice.
ChangeNotice ModelContext::NoticeBuilder::take()
{
    for (ChangeNotice::Entry& entry : m_notice.entries)
        std::sort(entry.properties.begin(), entry.properties.end());
    m_index.clear();
    return std::exchange(m_notice, {});
}

// Groups the entities with a union-find over their relationships, then builds one table record per
// entity. If A links to B, B links to C and D links to nothing, A, B and C share one group and D
// has its own. Links count in either direction, so an entity that is merely pointed to still joins
// the group.
ModelContext::ModelContext(ModelContainer* container)
    : m_container(container)
    , m_db(container->openConnection())
{
    const Schema& schema = container->schema();
    // Connected groups of entities: loading one entity loads the tables it links with.
    std::unordered_map<const EntityDescriptor*, const EntityDescriptor*> parent;
    std::function<const EntityDescriptor*(const EntityDescriptor*)> find = [&](const EntityDescriptor* e) {
        // Each step points the entity at its grandparent, which shortens the chain for later
        // lookups.
        while (parent[e] != e)
            e = parent[e] = parent[parent[e]];
        return e;
    };
    for (const EntityDescriptor* e : schema.entities)
        parent[e] = e;
    // The count test leaves out targets that are not in this schema. Without it, find() would add
    // such a target to the map with a null parent and join the group to null.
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
            // A to-many relationship has no column in the entity's own table. With the properties
            // title, parts (to-many) and owner, the select list is pk, title, owner and
            // columnProperties is 0, 2; entry k therefore describes result column k + 1, after the
            // pk.
            if (p.type == PropertyType::ToMany)
                continue;
            t->columnProperties.push_back(int(i));
            cols << quoted(p.name);
        }
        t->selectColumns = cols.join(QStringLiteral(", "));
        m_tables[e] = std::move(t);
    }
    // What other processes commit from now on is theirs to announce at the next refresh.
    m_dataVersion = db().scalarInt(QStringLiteral("PRAGMA data_version"));
    // Registration comes last: if a step above throws, the destructor does not run, and the
    // container would be left holding a pointer to a context that was never finished.
    m_container->registerContext(this);
}

ModelContext::~ModelContext()
{
    // Leaving the container comes first. It takes the same mutex under which broadcast() posts to
    // contexts of other threads, so once it returns no further merge can be posted to this one.
    m_container->unregisterContext(this);
    // Everything dies together: drop the links first so no object searches the others.
    for (auto& object : m_owned)
        object->m_data->dropLinks();
    m_owned.clear(); // before the tables, whose blocks hold the loaded objects
}

SqliteDatabase& ModelContext::db()
{
    return *m_db;
}

// The lookup is by the descriptor's address, so a second descriptor with equal contents would not
// be found and would throw as well.
ModelContext::EntityTable& ModelContext::table(const EntityDescriptor& entity)
{
    auto it = m_tables.find(&entity);
    if (it == m_tables.end())
        throw PersistenceError(PersistenceError::Code::InvalidObject,
            QStringLiteral("Entity %1 is not part of this store's schema.").arg(entity.name));
    return *it->second;
}

// Marks the lists of all tables stale and not just one, since a removal can cascade into other
// entities.
void ModelContext::invalidateLiveCache()
{
    for (auto& [entity, t] : m_tables) {
        Q_UNUSED(entity)
        t->liveValid = false;
    }
}

// Takes ownership of a new object and queues it as a pending insert; null is ignored. The schema
// lookup and the load come before the object or the lists are touched, so a failure in either
// leaves no half-adopted object behind.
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

namespace
{
constexpr qsizetype kFirstLoadedLinks = 4;
} // namespace

// Changes one end of a link, in the current state and, when asked, in the last saved state,
// treating each on its own. It does not report the change to the object: a caller making a local
// edit must wrap it in willChange() and didChange(), as applyDeleteRules() does.
void ModelContext::stepInverse(
    PersistentModel* other, int inverse, PersistentModel* object, LinkStep step, bool snapshotToo)
{
    const bool many = other->entity().properties[size_t(inverse)].type == PropertyType::ToMany;
    for (BackingData* view : { other->m_data.get(), snapshotToo ? other->m_snapshot.get() : nullptr }) {
        if (!view)
            continue;
        if (!many) {
            PersistentModel*& one = view->one(other->entity(), inverse);
            if (step != LinkStep::Remove)
                one = object;
            else if (one == object)
                one = nullptr;
            continue;
        }
        QList<PersistentModel*>& list = view->many(other->entity(), inverse);
        switch (step) {
        case LinkStep::Append: // loading: the caller knows the object is not there yet
            // Most lists a load fills hold a few objects (an item's warranties): taken at once,
            // instead of growing through a reallocation each.
            if (list.capacity() == 0)
                list.reserve(kFirstLoadedLinks);
            list.append(object);
            break;
        // The two states can differ, so the object may already be in one list and missing from the
        // other; the test prevents a double entry.
        case LinkStep::Add:
            if (!list.contains(object))
                list.append(object);
            break;
        case LinkStep::Remove:
            list.removeAll(object);
            break;
        }
    }
}

// Moves a to-one link to the value the store holds and mends both far ends. Going from A to B
// takes the object out of A's inverse, puts it into B's, and notes updates for A, B and the
// object. An unchanged target returns early and adds nothing to the notice. The object's own saved
// state is not written here.
void ModelContext::setStoredOne(PersistentModel* object, int property, PersistentModel* target, NoticeBuilder* notice)
{
    PersistentModel*& one = object->m_data->one(object->entity(), property);
    if (one == target)
        return;
    const int inv = object->entity().properties[size_t(property)].inverseIndex();
    if (one && inv >= 0) {
        stepInverse(one, inv, object, LinkStep::Remove, true);
        if (notice)
            notice->updated(one, inv);
    }
    one = target;
    if (target && inv >= 0) {
        stepInverse(target, inv, object, LinkStep::Add, true);
        if (notice)
            notice->updated(target, inv);
    }
    if (notice)
        notice->updated(object, property);
}

void ModelContext::setStoredMany(
    PersistentModel* object, int property, const QList<PersistentModel*>& targets, NoticeBuilder* notice)
{
    QList<PersistentModel*>& many = object->m_data->many(object->entity(), property);
    // The comparison includes order: the same objects in another sequence touch no inverse, yet
    // the list is replaced and an update noted.
    if (many == targets)
        return;
    const int inv = object->entity().properties[size_t(property)].inverseIndex();
    if (inv >= 0) {
        // Only the difference is walked: going from A, B to B, C unhooks A and hooks C, while B's
        // end stays as it is.
        for (PersistentModel* old : many)
            if (!targets.contains(old)) {
                stepInverse(old, inv, object, LinkStep::Remove, true);
                if (notice)
                    notice->updated(old, inv);
            }
        for (PersistentModel* t : targets)
            if (!many.contains(t)) {
                stepInverse(t, inv, object, LinkStep::Add, true);
                if (notice)
                    notice->updated(t, inv);
            }
    }
    many = targets;
    if (notice)
        notice->updated(object, property);
}

// Cuts the links of an object being removed and removes the targets of cascading relationships.
// Each link is moved out into a local list before its targets are visited, so nested removals
// cannot alter the list being walked.
void ModelContext::applyDeleteRules(PersistentModel* object)
{
    const EntityDescriptor& e = object->entity();
    for (size_t i = 0; i < e.properties.size(); ++i) {
        const PropertyDescriptor& p = e.properties[i];
        if (!p.isRelationship())
            continue;
        QList<PersistentModel*> targets;
        if (p.type == PropertyType::ToOne) {
            if (PersistentModel* one = std::exchange(object->m_data->one(e, int(i)), nullptr))
                targets.append(one);
        } else {
            targets = std::exchange(object->m_data->many(e, int(i)), {});
        }
        object->m_data->changed()[i] = 1;
        const int inv = p.inverseIndex();
        // Other relationships just lose the link; their targets stay in the context.
        const bool cascade = p.declared && p.deleteRule == DeleteRule::Cascade;
        for (PersistentModel* target : targets) {
            if (inv >= 0) {
                // A change made here: the last saved state keeps the link, for a rollback.
                target->willChange();
                stepInverse(target, inv, object, LinkStep::Remove, false);
                target->didChange(inv);
            }
            if (cascade)
                remove(target);
        }
    }
}

// Null and already removed objects are ignored. That test must precede the context check, because
// a removed object that was never saved has no context and a second call would otherwise throw.
// The memory stays with m_owned in both cases, so pointers held elsewhere remain valid.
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
        // The deleted flag is set before the rules run, here and in the branch below, so a cascade
        // that leads back to this object returns at once instead of recursing forever.
        applyDeleteRules(object);
        object->m_inserted = false;
        object->m_context = nullptr; // dropped from the pending lists at the next compaction
        m_needsCompaction = true;
    } else {
        object->willChange();
        object->m_deleted = true;
        // A saved object keeps its context, so compaction leaves it in this list as a pending
        // deletion.
        m_deleted.push_back(object);
        applyDeleteRules(object);
    }
    invalidateLiveCache();
}

// Lets go of an object whose row is already gone from the store. Unlike remove(), it queues no
// deletion and discards the saved state, so the object has nothing to roll back to. The notice is
// filled first, while the pk and the saved id can still be read.
void ModelContext::detach(PersistentModel* object, NoticeBuilder* notice)
{
    if (!object || object->m_context != this)
        return;
    const EntityDescriptor& e = object->entity();
    if (notice)
        notice->deleted(object, object->m_pk,
            ModelContextDetail::recordId(object, object->m_snapshot ? *object->m_snapshot : *object->m_data));
    // The store cascaded this deletion to rows the saving context may never have known:
    // the same objects go here.
    std::vector<PersistentModel*> cascaded;
    // The cascade targets are collected before the links are dropped further down; afterwards
    // there would be no way to reach them.
    for (size_t i = 0; i < e.properties.size(); ++i) {
        const PropertyDescriptor& p = e.properties[i];
        if (!p.isRelationship() || !p.declared || p.deleteRule != DeleteRule::Cascade)
            continue;
        if (p.type == PropertyType::ToOne) {
            if (PersistentModel* one = object->m_data->one(e, int(i)))
                cascaded.push_back(one);
        } else {
            const QList<PersistentModel*>& many = object->m_data->many(e, int(i));
            cascaded.insert(cascaded.end(), many.begin(), many.end());
        }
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
        // An object linked in both states is listed twice. That does no harm: the second removal
        // finds nothing, and the notice lists a property once.
        for (BackingData* view : { object->m_data.get(), object->m_snapshot.get() }) {
            if (!view)
                continue;
            if (p.type == PropertyType::ToOne) {
                if (PersistentModel* one = view->one(e, int(i)))
                    linked.append(one);
            } else {
                linked.append(view->many(e, int(i)));
            }
        }
        for (PersistentModel* other : linked) {
            stepInverse(other, inv, object, LinkStep::Remove, true);
            if (notice && other->m_context == this)
                notice->updated(other, inv);
        }
    }
    object->m_data->dropLinks();
    object->m_deleted = true;
    object->m_snapshot.reset();
    object->m_inserted = false;
    m_changed.remove(object);
    table(e).byPk.erase(object->m_pk);
    // Clearing the context before visiting the cascaded objects ends any cycle, since a call that
    // comes back here fails the context test at the top.
    object->m_context = nullptr; // the tables drop it at their next compaction
    m_needsCompaction = true;
    for (PersistentModel* child : cascaded)
        detach(child, notice);
}

// Does nothing unless an object has left since the last pass, so many removals share one sweep of
// the lists. It drops pointers and destroys nothing: m_owned still holds the objects.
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
    // Objects still in the context go from this list too once their inserted flag is cleared, as
    // they are no longer pending inserts.
    std::erase_if(m_inserted, [this](PersistentModel* o) { return o->m_context != this || !o->m_inserted; });
    std::erase_if(m_deleted, gone);
    m_needsCompaction = false;
}

// The inserted list can still hold objects removed before their first save, so the flag is tested
// and not the list's size. Creating and then removing an object without links leaves one entry
// here but no change to report.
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

// Removing a saved object also calls willChange(), so the set can contain deleted objects; they
// are left to deletedModels(). The order follows the hash set and means nothing.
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
