// Base of every persistent record class: backing data, typed access, inverse upkeep, observation.
#pragma once

#include "persistence/BackingData.h"
#include "persistence/EntityDescriptor.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

class ModelContext;

// A record of the store. Record classes derive from it and expose typed accessors named after
// their properties; the values live in the backing data, never in fields of their own.
//
// Identity is the object itself: two objects are equal only when they are the same object,
// whatever their `id`. A context keeps one object per stored row.
//
// Every write marks the property changed (also when the value is equal) and tells observers;
// writing one end of a relationship keeps the other end in step at once.
class PersistentModel
{
public:
    virtual ~PersistentModel();
    PersistentModel(const PersistentModel&) = delete;
    PersistentModel& operator=(const PersistentModel&) = delete;

    // Records made during a load are carved out of the loading context's blocks (RecordBlocks).
    static void* operator new(size_t bytes);
    static void operator delete(void* memory);

    const EntityDescriptor& entity() const { return *m_entity; }
    ModelContext* modelContext() const { return m_context; }
    // Row identity in the store; 0 while the object was never saved.
    qint64 persistentIdentifier() const { return m_pk; }
    bool isDeleted() const { return m_deleted; }
    bool isInserted() const { return m_inserted; }
    bool hasChanges() const;

    // Generic access by property index (descriptor order). Attributes: an invalid QVariant is
    // an absent value. Externally stored values load on first access.
    QVariant value(int property) const;
    // The same value read in place, the access recorded alike: valid until the next write of the
    // object (for loops over many records that only look at the value).
    const QVariant& valueInPlace(int property) const { return storedValue(property); }
    void setValue(int property, const QVariant& value);
    PersistentModel* toOne(int property) const
    {
        registerAccess(property);
        return m_data->one(*m_entity, property);
    }
    void setToOne(int property, PersistentModel* target);
    const QList<PersistentModel*>& toMany(int property) const
    {
        registerAccess(property);
        return m_data->many(*m_entity, property);
    }
    void setToMany(int property, const QList<PersistentModel*>& targets);
    void appendToMany(int property, PersistentModel* target);
    void removeFromToMany(int property, PersistentModel* target);
    // True once the value of an externally stored attribute is in memory.
    bool isLoaded(int property) const;
    // Whether an attribute holds a value, without loading an externally stored one.
    bool hasValue(int property) const;

    // Hints for a walk over many records, given some records ahead of reading them, one step
    // after the other: each reads only memory the step before asked for, so that no hint waits
    // for memory. They record no access and change nothing.
    // The backing data, once the object is in.
    void prefetchValues() const;
    // The list of a to-many end, once the backing data is in.
    void prefetchRelatedList(int relationship) const;
    // Its objects (at most 8), once the list is in.
    void prefetchRelatedObjects(int relationship) const;
    // Their backing data, once they are in.
    void prefetchRelatedValues(int relationship) const;

    // Observation: the callback runs after every write of a property of this object.
    using Observer = std::function<void(PersistentModel* object, int property)>;
    int addObserver(Observer observer);
    void removeObserver(int token);

    // The objects of a to-many relationship as T*, over the relationship's own list: no copy
    // is made, so it is valid until that relationship is next written.
    template <class T> class ToManyView
    {
    public:
        class const_iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = T*;
            using difference_type = qsizetype;
            using pointer = T* const*;
            using reference = T*;

            const_iterator() = default;
            explicit const_iterator(QList<PersistentModel*>::const_iterator at)
                : m_at(at)
            {
            }
            T* operator*() const { return static_cast<T*>(*m_at); }
            const_iterator& operator++()
            {
                ++m_at;
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator before = *this;
                ++m_at;
                return before;
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
            friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_at != b.m_at; }

        private:
            QList<PersistentModel*>::const_iterator m_at;
        };

        explicit ToManyView(const QList<PersistentModel*>& list)
            : m_list(&list)
        {
        }
        const_iterator begin() const { return const_iterator(m_list->cbegin()); }
        const_iterator end() const { return const_iterator(m_list->cend()); }
        qsizetype size() const { return m_list->size(); }
        bool isEmpty() const { return m_list->isEmpty(); }
        T* operator[](qsizetype i) const { return static_cast<T*>(m_list->at(i)); }
        // A copy, for a caller that keeps the objects past the next write.
        QList<T*> toList() const
        {
            QList<T*> out;
            out.reserve(m_list->size());
            for (PersistentModel* m : *m_list)
                out.append(static_cast<T*>(m));
            return out;
        }

    private:
        const QList<PersistentModel*>* m_list;
    };

    // Records every property read on this thread while alive (what a view depends on).
    class AccessTracker
    {
    public:
        AccessTracker();
        ~AccessTracker();
        struct Access {
            const PersistentModel* object;
            int property;
        };
        const std::vector<Access>& accesses() const { return m_accesses; }

    private:
        friend class PersistentModel;
        std::vector<Access> m_accesses;
        AccessTracker* m_previous;
    };

protected:
    enum class Materialize { FromStore };
    // New object: every property gets its recorded default, written without notification.
    explicit PersistentModel(const EntityDescriptor& entity);
    // Object for a stored row: no default is evaluated; the layer fills in the values.
    PersistentModel(const EntityDescriptor& entity, Materialize);

    // What value() returns, read in place: valid until the next write of the object. Every record
    // read goes through here: the common case (no access tracked, a value held in memory) is
    // answered inline.
    const QVariant& storedValue(int property) const
    {
        if (!t_tracker && !m_entity->properties[size_t(property)].externalStorage) [[likely]]
            return m_data->attribute(size_t(m_entity->slot[size_t(property)]));
        return storedValueTracked(property);
    }

    // One attribute to be read from every object of one to-many relationship.
    struct RelatedRead {
        int relationship;
        int property;
    };
    // A hint before reading attributes of related objects: their memory is requested side by
    // side instead of one object after the other as the reads come. It reads nothing (no access
    // is recorded, no external value loads) and changes nothing; at most 16 objects are hinted.
    void prefetchRelated(std::initializer_list<RelatedRead> reads) const;

    // Typed helpers for the record classes. qvariant_cast converts like QVariant::toLongLong()
    // and the like, with the common case (the value already has the type) inline.
    QUuid uuidValue(int p) const { return storedValue(p).toUuid(); }
    QString textValue(int p) const { return storedValue(p).toString(); }
    std::optional<QString> optionalText(int p) const;
    qint64 integerValue(int p) const { return qvariant_cast<qlonglong>(storedValue(p)); }
    std::optional<qint64> optionalInteger(int p) const;
    double doubleValue(int p) const { return qvariant_cast<double>(storedValue(p)); }
    std::optional<double> optionalDouble(int p) const;
    bool boolValue(int p) const { return qvariant_cast<bool>(storedValue(p)); }
    QDateTime instantValue(int p) const { return qvariant_cast<QDateTime>(storedValue(p)); }
    std::optional<QDateTime> optionalInstant(int p) const;
    std::optional<QByteArray> optionalData(int p) const;
    QList<qint64> integerList(int p) const;
    QList<QUuid> uuidList(int p) const;

    void setUuid(int p, const QUuid& v) { setValue(p, QVariant::fromValue(v)); }
    void setText(int p, const QString& v);
    void setOptionalText(int p, const std::optional<QString>& v);
    void setInteger(int p, qint64 v) { setValue(p, QVariant::fromValue(v)); }
    void setOptionalInteger(int p, const std::optional<qint64>& v);
    void setDouble(int p, double v) { setValue(p, QVariant::fromValue(v)); }
    void setOptionalDouble(int p, const std::optional<double>& v);
    void setBool(int p, bool v) { setValue(p, QVariant::fromValue(v)); }
    void setInstant(int p, const QDateTime& v);
    void setOptionalInstant(int p, const std::optional<QDateTime>& v);
    void setOptionalData(int p, const std::optional<QByteArray>& v);
    void setIntegerList(int p, const QList<qint64>& v) { setValue(p, QVariant::fromValue(v)); }
    void setUuidList(int p, const QList<QUuid>& v) { setValue(p, QVariant::fromValue(v)); }

    template <class T> T* toOneAs(int p) const { return static_cast<T*>(toOne(p)); }
    // The related objects as T*, read in place instead of copied into a new list.
    template <class T> ToManyView<T> toManyView(int p) const { return ToManyView<T>(toMany(p)); }
    template <class T> QList<T*> toManyAs(int p) const { return toManyView<T>(p).toList(); }
    template <class T> void setToManyFrom(int p, const QList<T*>& list)
    {
        QList<PersistentModel*> generic;
        generic.reserve(list.size());
        for (T* m : list)
            generic.append(m);
        setToMany(p, generic);
    }

private:
    friend class ModelContext;
    friend class StoreIO;

    static thread_local AccessTracker* t_tracker; // the innermost tracker alive on this thread
    const QVariant& storedValueTracked(int property) const;
    void registerAccess(int property) const
    {
        if (t_tracker) [[unlikely]]
            track(property);
    }
    void track(int property) const;
    void willChange(); // snapshot before the first change since the last save
    void didChange(int property);
    // Relationship upkeep without touching the other end (the caller does both ends).
    void linkOne(int property, PersistentModel* target);
    void linkMany(int property, PersistentModel* target, bool add);
    void unlinkEverything();

    const EntityDescriptor* m_entity;
    std::unique_ptr<BackingData> m_data;
    std::unique_ptr<BackingData> m_snapshot; // last saved state, while there are changes
    ModelContext* m_context = nullptr;
    qint64 m_pk = 0;
    // Few records are ever observed: their observers live apart, so that each of the many loaded
    // records is a pointer smaller than an empty list and its token.
    struct Observers {
        std::vector<std::pair<int, Observer>> list;
        int nextToken = 1;
    };
    std::unique_ptr<Observers> m_observers;
    bool m_inserted = false;
    bool m_deleted = false;
};

// Casts a generic object to a record class when the entity matches.
template <class T> T* modelCast(PersistentModel* object)
{
    return object && &object->entity() == &T::descriptor() ? static_cast<T*>(object) : nullptr;
}
