// A unit of work over a container: identity map, pending changes, fetch, save, rollback.
#pragma once

#include "persistence/ChangeNotice.h"
#include "persistence/FetchDescriptor.h"
#include "persistence/PersistenceError.h"
#include "persistence/PersistentModel.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ModelContainer;
class SqliteDatabase;
class SqliteStatement;

// Belongs to one thread. Keeps one object per stored row (identity map) and owns every object
// it loaded or was given, for its whole life, so pointers held by screens never dangle.
//
// Loading: the first fetch of an entity loads its whole connected group of tables (the item
// graph, or one stand-alone table); attachments stay on disk until read.
// Writing: insert, remove (delete rules applied at once), then save() in one transaction.
// A failed save throws, leaves the database untouched and keeps every pending change;
// rollback() returns every object to its last saved state.
// Other writers: another context's save is merged at once on the same thread, and through the
// thread's event loop from another thread (a context on a thread without one hears of it only
// when that thread processes its events). Other processes' commits are taken in when asked
// (refreshFromStore()). In both cases an object with local edits keeps them; the rest of it
// takes the stored values.
// Signals: didSave after each save; objectsDidChange after a rollback (what it reverted) and
// after taking in other writers' changes. Each carries a typed ChangeNotice: entity, row
// identity, object and changed property indices of every inserted, updated and deleted object.
//
// The implementation is split by operation: ModelContext.cpp (insert, remove, delete rules,
// link upkeep), ModelContextFetch.cpp (loading and reading rows), ModelContextSave.cpp (save,
// rollback), ModelContextMerge.cpp (other contexts' and other processes' changes).
class ModelContext : public QObject
{
    Q_OBJECT
public:
    explicit ModelContext(ModelContainer* container);
    ~ModelContext() override;

    ModelContainer* container() const { return m_container; }

    template <class T> T* insert(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        adopt(std::unique_ptr<PersistentModel>(object.release()));
        return raw;
    }
    // Makes a new object with its defaults and inserts it.
    template <class T, class... Args> T* create(Args&&... args)
    {
        return insert(std::make_unique<T>(std::forward<Args>(args)...));
    }
    void remove(PersistentModel* object);
    // Batch delete: removes every object of the entity for which the predicate answers true.
    template <class T> int removeAll(const std::function<bool(const T&)>& predicate = {})
    {
        const auto objects = fetch<T>(FetchDescriptor<T> { predicate, {}, {} });
        for (T* o : objects)
            remove(o);
        return int(objects.size());
    }

    template <class T> QList<T*> fetch(const FetchDescriptor<T>& descriptor = {})
    {
        const std::vector<PersistentModel*>& all = liveObjects(T::descriptor());
        std::vector<T*> matched;
        matched.reserve(all.size());
        for (PersistentModel* m : all) {
            T* t = static_cast<T*>(m);
            if (!descriptor.predicate || descriptor.predicate(*t))
                matched.push_back(t);
        }
        if (!descriptor.sortBy.empty()) {
            std::stable_sort(matched.begin(), matched.end(), [&](const T* a, const T* b) {
                for (const auto& cmp : descriptor.sortBy) {
                    const int c = cmp(*a, *b);
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
        }
        if (descriptor.fetchLimit && int(matched.size()) > *descriptor.fetchLimit)
            matched.resize(size_t(std::max(0, *descriptor.fetchLimit)));
        return QList<T*>(matched.begin(), matched.end());
    }
    // Every object of an entity, as fetch gives them without a descriptor, over the context's own
    // list instead of a copy: valid until the context next inserts, removes, saves, rolls back
    // or takes in changes.
    template <class T> class ObjectsView
    {
    public:
        explicit ObjectsView(const std::vector<PersistentModel*>& objects)
            : m_objects(&objects)
        {
        }
        qsizetype size() const { return qsizetype(m_objects->size()); }
        bool isEmpty() const { return m_objects->empty(); }
        T* operator[](qsizetype i) const { return static_cast<T*>((*m_objects)[size_t(i)]); }

    private:
        const std::vector<PersistentModel*>* m_objects;
    };
    template <class T> ObjectsView<T> fetchAll() { return ObjectsView<T>(liveObjects(T::descriptor())); }
    template <class T> int fetchCount(const FetchDescriptor<T>& descriptor = {})
    {
        if (!descriptor.predicate && !descriptor.fetchLimit)
            return countOf(T::descriptor());
        return int(fetch<T>(descriptor).size());
    }

    // Throws PersistenceError; see the class comment.
    void save();
    void rollback();
    bool hasChanges() const;

    QList<PersistentModel*> insertedModels() const;
    QList<PersistentModel*> changedModels() const;
    QList<PersistentModel*> deletedModels() const;

    // Loads an externally stored value of an object of this context (used by the accessors).
    QVariant loadExternal(PersistentModel* object, int property);
    // Called by objects on their first change since the last save.
    void noteChanged(PersistentModel* object);
    // Applies another context's save to the objects of this one.
    void merge(const ChangeNotice& notice);
    // Takes in what other processes committed since this context last looked: changed rows of
    // the objects it holds are read again, new rows appear and deleted ones go, with the same
    // notices. Costs one PRAGMA when nothing was committed elsewhere. True when anything changed.
    // Throws PersistenceError when the store cannot be read.
    bool refreshFromStore();

signals:
    void didSave(const ChangeNotice& notice);
    void objectsDidChange(const ChangeNotice& notice);
    // A load has read a group of tables from the store into the context.
    void didLoad();

private:
    struct EntityTable;
    struct Group;
    struct PendingLink;
    class NoticeBuilder;
    // The records of `root` a load reads while a SlicedRead holds the context: those whose pk is
    // in (after, last], with the rows of the group that point to them.
    struct Slice {
        const EntityDescriptor* root = nullptr;
        qint64 after = 0;
        qint64 last = 0;
    };
    enum class LinkStep { Append, Add, Remove };

    void adopt(std::unique_ptr<PersistentModel> object);
    const std::vector<PersistentModel*>& liveObjects(const EntityDescriptor& entity);
    int countOf(const EntityDescriptor& entity);
    EntityTable& table(const EntityDescriptor& entity);
    void ensureLoaded(const EntityDescriptor& entity);
    void loadGroup(Group& group);
    // The column of the entity's table (or, for a join table, "owner" or "target") that the
    // current slice filters on; empty when the table is read whole.
    QString sliceColumn(const EntityDescriptor& entity) const;
    QString sliceJoinColumn(const EntityDescriptor& owner, const PropertyDescriptor& property) const;
    // Drops every object, as the context's end does, and leaves every group to be loaded again.
    void forgetAll();
    // Materialises the object of a row read with its table's selectColumns.
    PersistentModel* materializeRow(EntityTable& table, qint64 pk);
    // Puts the values of a row into an object; returns whether it was edited here (its local
    // edits are kept). To-one links go to `links`, resolved once the batch is read.
    bool applyRow(EntityTable& table, PersistentModel* object, const SqliteStatement& row, bool fresh,
        std::vector<PendingLink>& links, NoticeBuilder* notice);
    void resolveLinks(const std::vector<PendingLink>& links, NoticeBuilder* notice);
    // The stored list of a join-table relationship, for one owner.
    QList<PersistentModel*> storedMany(PersistentModel* owner, int property);
    void applyDeleteRules(PersistentModel* object);
    void detach(PersistentModel* object, NoticeBuilder* notice);
    // Keeping both ends of a link in step when the store decides them (loading, other
    // writers' changes, objects leaving): the other end changes in its current state and,
    // with `snapshotToo`, in its last saved state.
    static void stepInverse(
        PersistentModel* other, int inverse, PersistentModel* object, LinkStep step, bool snapshotToo);
    void setStoredOne(PersistentModel* object, int property, PersistentModel* target, NoticeBuilder* notice);
    void setStoredMany(
        PersistentModel* object, int property, const QList<PersistentModel*>& targets, NoticeBuilder* notice);
    // Drops objects that left this context from the pending lists and tables, in one pass.
    void compact();
    void invalidateLiveCache();
    SqliteDatabase& db();

    friend class PersistentModel;
    friend class SlicedRead;
    ModelContainer* m_container;
    std::unique_ptr<SqliteDatabase> m_db;
    std::vector<std::unique_ptr<PersistentModel>> m_owned;
    std::unordered_map<const EntityDescriptor*, std::unique_ptr<EntityTable>> m_tables;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<PersistentModel*> m_inserted;
    QSet<PersistentModel*> m_changed; // saved objects with a snapshot
    std::vector<PersistentModel*> m_deleted;
    bool m_needsCompaction = false;
    qint64 m_dataVersion = 0; // PRAGMA data_version when other processes' commits were last taken in
    std::optional<Slice> m_slice; // set while a SlicedRead holds the context (and its read transaction)
};
