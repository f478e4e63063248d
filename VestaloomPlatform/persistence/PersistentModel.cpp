// Base of every persistent record class.
#include "persistence/PersistentModel.h"

#include "persistence/BackingData.h"
#include "persistence/ModelContext.h"
#include "persistence/RecordBlocks.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <span>
#include <utility>

// Holds a record's values and links in its backing data and keeps both ends of a relationship in
// step. A mutator calls willChange before touching data and didChange after it: the first keeps a
// snapshot that ModelContext can roll back to, the second marks the property for the next save and
// tells the observers. Linking calls repeat that pair on the objects at the other end, so these
// are saved and reported too. Reads can register with the tracker active on the thread, and
// externally stored values are fetched from the context at their first read.
thread_local PersistentModel::AccessTracker* PersistentModel::t_tracker = nullptr;

PersistentModel::AccessTracker::AccessTracker()
    : m_previous(t_tracker)
{
    // Trackers nest: the new one takes over until its destructor puts the previous one back. They
    // must therefore end in reverse order of creation, on the thread that made them.
    t_tracker = this;
}

PersistentModel::AccessTracker::~AccessTracker()
{
    t_tracker = m_previous;
}

void* PersistentModel::operator new(size_t bytes)
{
    // The size passed in is that of the whole derived record, since subclasses inherit this
    // operator. The assertion stops the build if the base class comes to need more than 8-byte
    // alignment.
    static_assert(alignof(PersistentModel) <= 8);
    return RecordBlocks::allocate(bytes);
}

void PersistentModel::operator delete(void* memory)
{
    RecordBlocks::release(memory);
}

PersistentModel::PersistentModel(const EntityDescriptor& entity)
    : m_entity(&entity)
{
    // Defaults are written straight into the backing data: no change is reported for them.
    QVarLengthArray<QVariant, 32> defaults(entity.attributeCount);
    // The array is indexed by slot, not by property index, because relationships take no place in
    // it. An attribute without a default keeps an invalid QVariant, which reads as no value.
    for (size_t i = 0; i < entity.properties.size(); ++i) {
        const PropertyDescriptor& p = entity.properties[i];
        if (p.isAttribute() && p.defaultValue)
            defaults[entity.slot[i]] = p.defaultValue();
    }
    m_data = BackingData::make(entity, std::span<QVariant>(defaults.data(), size_t(defaults.size())));
}

// For objects whose values come from elsewhere: the entity's defaults are not applied. While a
// Deferred is active m_data stays null, and it must be filled before any accessor or link method
// is used, as these dereference it unchecked.
PersistentModel::PersistentModel(const EntityDescriptor& entity, Materialize)
    : m_entity(&entity)
    , m_data(BackingData::Deferred::active() ? nullptr : BackingData::make(entity))
{
}

PersistentModel::~PersistentModel()
{
    // An object made under a Deferred may end before it was given backing data; it then has no
    // links to undo.
    if (m_data)
        unlinkEverything();
}

// Works on raw pointers, without willChange or didChange: no snapshot is taken, no property is
// marked and no observer runs at either end. ModelContext::rollback uses it to detach inserted
// objects it discards.
void PersistentModel::unlinkEverything()
{
    // Leaves no pointer to this object in the objects it was linked with.
    for (size_t i = 0; i < m_entity->properties.size(); ++i) {
        const PropertyDescriptor& p = m_entity->properties[i];
        if (!p.isRelationship())
            continue;
        const int inv = p.inverseIndex();
        auto unlinkFrom = [&](PersistentModel* other) {
            if (!other || other == this || inv < 0)
                return;
            const EntityDescriptor& oe = *other->m_entity;
            if (oe.properties[size_t(inv)].type == PropertyType::ToOne) {
                PersistentModel*& back = other->m_data->one(oe, inv);
                // The other end is cleared only if it still names this object, so a link it has
                // since gained to another owner survives.
                if (back == this)
                    back = nullptr;
            } else {
                other->m_data->many(oe, inv).removeAll(this);
            }
        };
        if (p.type == PropertyType::ToOne) {
            PersistentModel*& one = m_data->one(*m_entity, int(i));
            unlinkFrom(std::exchange(one, nullptr));
        } else {
            // The list is moved out first, so this object's end is already empty while the others
            // are visited.
            const QList<PersistentModel*> many = std::exchange(m_data->many(*m_entity, int(i)), {});
            for (PersistentModel* other : many)
                unlinkFrom(other);
        }
    }
}

bool PersistentModel::hasChanges() const
{
    // A snapshot alone counts as a change, even if the values were since set back to what they
    // were.
    return m_inserted || m_deleted || m_snapshot != nullptr;
}

void PersistentModel::track(int property) const
{
    // Uses t_tracker without a test: call it only while a tracker is active on this thread.
    t_tracker->m_accesses.push_back({ this, property });
}

void PersistentModel::willChange()
{
    // Only the first edit after a save or rollback takes a snapshot; later ones find it there, so
    // it keeps the values from before the whole series. Inserted objects need none, as rollback
    // discards them, and an object with no context or a pk of 0 has no stored state to return to.
    if (m_context && !m_inserted && !m_deleted && !m_snapshot && m_pk != 0) {
        m_snapshot = BackingData::copy(*m_data);
        m_context->noteChanged(this);
    }
}

void PersistentModel::didChange(int property)
{
    // ModelContext::save writes only the marked columns of an updated row and builds its notice
    // from the same marks. A mutation that skips this call would stay in memory and not reach the
    // store.
    m_data->changed()[size_t(property)] = 1;
    if (!m_observers)
        return;
    for (const auto& [token, observer] : m_observers->list) {
        Q_UNUSED(token)
        observer(this, property);
    }
}

int PersistentModel::addObserver(Observer observer)
{
    if (!m_observers)
        m_observers = std::make_unique<Observers>();
    const int token = m_observers->nextToken++;
    m_observers->list.emplace_back(token, std::move(observer));
    return token;
}

void PersistentModel::removeObserver(int token)
{
    if (m_observers)
        std::erase_if(m_observers->list, [token](const auto& entry) { return entry.first == token; });
}

QVariant PersistentModel::value(int property) const
{
    return storedValue(property);
}

// Const for the caller, yet it may fill the slot. The load writes to the backing data directly
// rather than through setValue, so reading is not taken for an edit.
const QVariant& PersistentModel::storedValueTracked(int property) const
{
    registerAccess(property);
    const size_t s = size_t(m_entity->slot[size_t(property)]);
    // Only an externally stored value is ever left unloaded: the others skip the look at the
    // load marks, which live in memory of their own.
    if (m_entity->properties[size_t(property)].externalStorage && !m_data->loaded()[s]) {
        if (m_context && m_pk != 0)
            m_data->setAttribute(s, m_context->loadExternal(const_cast<PersistentModel*>(this), property));
        else
            m_data->setAttribute(s, QVariant()); // no store to read from: the byte count is not the bytes
        // Set after the value is in place, and in both cases, so that the next read does not load
        // again. Saving also relies on it: with the mark unset, RowWriter would take the slot for
        // a byte count.
        m_data->loaded()[s] = 1;
    }
    return m_data->attribute(s);
}

void PersistentModel::prefetchRelated(std::initializer_list<RelatedRead> reads) const
{
    // Three rounds, each over every object, so that the memory of all of them is on its way
    // at once: the objects, their backing data, then the attribute slots.
    constexpr size_t capacity = 16;
    const PersistentModel* objects[capacity];
    int properties[capacity];
    size_t count = 0;
    for (const RelatedRead& read : reads) {
        const QList<PersistentModel*>& many = m_data->many(*m_entity, read.relationship);
        for (const PersistentModel* object : many) {
            // The limit is shared by all the reads: with two lists of 10, the first gives 10
            // objects and the second 6. Once it is reached, a later list stops at its first
            // element.
            if (count == capacity)
                break;
            __builtin_prefetch(object);
            objects[count] = object;
            properties[count] = read.property;
            ++count;
        }
    }
    // Fetching the data pointer reads the object itself, which is why this waits for a round of
    // its own after the objects were hinted.
    for (size_t i = 0; i < count; ++i)
        __builtin_prefetch(objects[i]->m_data.get());
    for (size_t i = 0; i < count; ++i) {
        const BackingData& data = *objects[i]->m_data;
        const size_t slot = size_t(objects[i]->m_entity->slot[size_t(properties[i])]);
        // Only attribute slots are hinted; a slot at or past the attribute count is passed over.
        if (slot < data.attributeCount())
            __builtin_prefetch(&data.attribute(slot));
    }
}

void PersistentModel::prefetchValues() const
{
    BackingData::prefetch(m_data.get(), *m_entity);
}

namespace
{
// Per call, the first eight related objects get a hint; in a list of 30 the other 22 are read
// without one, with the same result.
constexpr qsizetype kMostRelatedHinted = 8;
}

// First of three steps, followed by prefetchRelatedObjects and prefetchRelatedValues. Each later
// step reads memory the one before it hinted, so they pay off in that order, with other work in
// between.
void PersistentModel::prefetchRelatedList(int relationship) const
{
    const QList<PersistentModel*>& many = m_data->many(*m_entity, relationship);
    if (!many.isEmpty())
        __builtin_prefetch(many.constData());
}

void PersistentModel::prefetchRelatedObjects(int relationship) const
{
    const QList<PersistentModel*>& many = m_data->many(*m_entity, relationship);
    for (qsizetype i = 0; i < std::min(many.size(), kMostRelatedHinted); ++i)
        __builtin_prefetch(many[i]);
}

void PersistentModel::prefetchRelatedValues(int relationship) const
{
    const QList<PersistentModel*>& many = m_data->many(*m_entity, relationship);
    for (qsizetype i = 0; i < std::min(many.size(), kMostRelatedHinted); ++i)
        BackingData::prefetch(many[i]->m_data.get(), *many[i]->m_entity);
}

bool PersistentModel::isLoaded(int property) const
{
    // Looks at the mark only and starts no load, unlike reading the value.
    return m_data->loaded()[size_t(m_entity->slot[size_t(property)])] != 0;
}

// Answers without loading the bytes or registering an access. An unloaded value of 5000 bytes has
// 5000 in its slot, and a stored empty one has 0: both are valid variants and count as present.
bool PersistentModel::hasValue(int property) const
{
    const size_t s = size_t(m_entity->slot[size_t(property)]);
    // While an external value is not loaded, its slot holds the stored byte count (or nothing).
    return m_data->attribute(s).isValid();
}

// The new value is not compared with the old one: setting an equal value still takes a snapshot,
// marks the property and runs the observers.
void PersistentModel::setValue(int property, const QVariant& value)
{
    willChange();
    const size_t s = size_t(m_entity->slot[size_t(property)]);
    m_data->setAttribute(s, value);
    // Without this mark, the next read of an external property would replace the new value with
    // the stored one, and a save would skip its external row.
    m_data->loaded()[s] = 1;
    didChange(property);
}

// Puts `target` at this object's end only (the caller keeps the other end).
void PersistentModel::linkOne(int property, PersistentModel* target)
{
    m_data->one(*m_entity, property) = target;
}

// Changes this end alone and reports nothing: the caller surrounds it with willChange and
// didChange and looks after the other end.
void PersistentModel::linkMany(int property, PersistentModel* target, bool add)
{
    QList<PersistentModel*>& many = m_data->many(*m_entity, property);
    if (add)
        many.append(target); // callers guarantee it was not there: no linear search
    else
        many.removeOne(target);
}

namespace
{
// Adds `owner` at the inverse end of `target`, taking `target` away from a previous owner
// when that end holds one object only.
void linkInverse(PersistentModel* owner, int property, PersistentModel* target,
    const std::function<void(PersistentModel*)>& willChange,
    const std::function<void(PersistentModel*, int)>& didChange,
    const std::function<void(PersistentModel*, int, PersistentModel*)>& setOne,
    const std::function<void(PersistentModel*, int, PersistentModel*, bool)>& setMany)
{
    const PropertyDescriptor& p = owner->entity().properties[size_t(property)];
    const int inv = p.inverseIndex();
    // A relationship without an inverse is kept at the owner's end only, so the target is neither
    // changed nor marked.
    if (inv < 0)
        return;
    const PropertyDescriptor& ip = target->entity().properties[size_t(inv)];
    willChange(target);
    if (ip.type == PropertyType::ToOne) {
        // Say A holds T and T is now given to B: A is the previous owner, so T leaves A's end
        // before T points to B. A has the same relationship as B, which is why the owner's
        // property index serves for it as well.
        PersistentModel* previous = target->toOne(inv);
        if (previous && previous != owner) {
            willChange(previous);
            if (p.type == PropertyType::ToMany)
                setMany(previous, property, target, false);
            else
                setOne(previous, property, nullptr);
            didChange(previous, property);
        }
        setOne(target, inv, owner);
    } else {
        // Appends without looking for a duplicate, so callers come here only for a link that did
        // not exist yet.
        setMany(target, inv, owner, true);
    }
    didChange(target, inv);
}
} // namespace

void PersistentModel::setToOne(int property, PersistentModel* target)
{
    const PropertyDescriptor& p = m_entity->properties[size_t(property)];
    const int inv = p.inverseIndex();
    // The reference stays good across willChange, which copies the backing data into the snapshot
    // and leaves the original in place.
    PersistentModel*& one = m_data->one(*m_entity, property);
    willChange();
    PersistentModel* old = one;
    // Setting the same target again leaves both ends alone, but this object is still marked and
    // its observers still run.
    if (old != target) {
        // The old target lets go before the new one is linked, so no object is left pointing back
        // at an owner that moved on.
        if (old && inv >= 0) {
            old->willChange();
            const PropertyDescriptor& ip = old->m_entity->properties[size_t(inv)];
            if (ip.type == PropertyType::ToOne)
                old->linkOne(inv, nullptr);
            else
                old->linkMany(inv, this, false);
            old->didChange(inv);
        }
        // Assigned before linkInverse, whose didChange runs the target's observers: they find the
        // link complete at both ends.
        one = target;
        if (target && inv >= 0) {
            linkInverse(
                this, property, target, [](PersistentModel* m) { m->willChange(); },
                [](PersistentModel* m, int i) { m->didChange(i); },
                [](PersistentModel* m, int i, PersistentModel* t) { m->linkOne(i, t); },
                [](PersistentModel* m, int i, PersistentModel* t, bool add) { m->linkMany(i, t, add); });
        }
    }
    didChange(property);
}

void PersistentModel::appendToMany(int property, PersistentModel* target)
{
    if (!target)
        return;
    QList<PersistentModel*>& many = m_data->many(*m_entity, property);
    willChange();
    // This search is what upholds linkMany's promise that an appended object was not there. A
    // target already in the list keeps its position.
    if (!many.contains(target)) {
        many.append(target);
        linkInverse(
            this, property, target, [](PersistentModel* m) { m->willChange(); },
            [](PersistentModel* m, int i) { m->didChange(i); },
            [](PersistentModel* m, int i, PersistentModel* t) { m->linkOne(i, t); },
            [](PersistentModel* m, int i, PersistentModel* t, bool add) { m->linkMany(i, t, add); });
    }
    didChange(property);
}

void PersistentModel::removeFromToMany(int property, PersistentModel* target)
{
    const PropertyDescriptor& p = m_entity->properties[size_t(property)];
    const int inv = p.inverseIndex();
    QList<PersistentModel*>& many = m_data->many(*m_entity, property);
    willChange();
    // The other end is touched only if the target really was in the list; otherwise just this
    // object is marked and told.
    if (target && many.removeOne(target) && inv >= 0) {
        target->willChange();
        const PropertyDescriptor& ip = target->m_entity->properties[size_t(inv)];
        if (ip.type == PropertyType::ToOne) {
            if (target->toOne(inv) == this)
                target->linkOne(inv, nullptr);
        } else {
            target->linkMany(inv, this, false);
        }
        target->didChange(inv);
    }
    didChange(property);
}

// Works on the difference between the lists. With old [A, B, C] and targets [C, A, A, null, D],
// wanted becomes [C, A, D]: B is unlinked, D is linked, and A and C keep their other ends
// untouched.
void PersistentModel::setToMany(int property, const QList<PersistentModel*>& targets)
{
    const int inv = m_entity->properties[size_t(property)].inverseIndex();
    QList<PersistentModel*>& many = m_data->many(*m_entity, property);
    QList<PersistentModel*> wanted;
    wanted.reserve(targets.size());
    QSet<PersistentModel*> wantedSet;
    for (PersistentModel* t : targets)
        if (t && !wantedSet.contains(t)) {
            wantedSet.insert(t);
            wanted.append(t);
        }
    // A copy, so the loop below and the comparison with the old links do not depend on the live
    // list.
    const QList<PersistentModel*> old = many;
    const QSet<PersistentModel*> oldSet(old.begin(), old.end());
    willChange();
    // The other ends change one by one; this object is told once, when its list is complete
    // (removeFromToMany and appendToMany would tell it at every step, with a half-made list).
    for (PersistentModel* o : old) {
        if (wantedSet.contains(o) || inv < 0)
            continue;
        o->willChange();
        if (o->m_entity->properties[size_t(inv)].type == PropertyType::ToOne) {
            if (o->toOne(inv) == this)
                o->linkOne(inv, nullptr);
        } else {
            o->linkMany(inv, this, false);
        }
        o->didChange(inv);
    }
    for (PersistentModel* n : wanted) {
        // An object in both lists already has its inverse; linking it again would enter this
        // object twice in a to-many inverse.
        if (oldSet.contains(n))
            continue;
        linkInverse(
            this, property, n, [](PersistentModel* m) { m->willChange(); },
            [](PersistentModel* m, int i) { m->didChange(i); },
            [](PersistentModel* m, int i, PersistentModel* t) { m->linkOne(i, t); },
            [](PersistentModel* m, int i, PersistentModel* t, bool add) { m->linkMany(i, t, add); });
    }
    // Keep the order the caller gave.
    many = wanted;
    didChange(property);
}

// An invalid variant means no value, while an empty text is a value. The other optional readers
// follow the same rule, and all of them go through storedValue, so an external value may be loaded
// here.
std::optional<QString> PersistentModel::optionalText(int p) const
{
    const QVariant& v = storedValue(p);
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> PersistentModel::optionalInteger(int p) const
{
    const QVariant& v = storedValue(p);
    return v.isValid() ? std::optional<qint64>(qvariant_cast<qlonglong>(v)) : std::nullopt;
}

std::optional<double> PersistentModel::optionalDouble(int p) const
{
    const QVariant& v = storedValue(p);
    return v.isValid() ? std::optional<double>(qvariant_cast<double>(v)) : std::nullopt;
}

std::optional<QDateTime> PersistentModel::optionalInstant(int p) const
{
    const QVariant& v = storedValue(p);
    return v.isValid() ? std::optional<QDateTime>(qvariant_cast<QDateTime>(v)) : std::nullopt;
}

std::optional<QByteArray> PersistentModel::optionalData(int p) const
{
    const QVariant& v = storedValue(p);
    return v.isValid() ? std::optional<QByteArray>(v.toByteArray()) : std::nullopt;
}

QList<qint64> PersistentModel::integerList(int p) const
{
    // A missing value, or one that cannot be converted, gives an empty list, so the caller cannot
    // tell it from a stored empty one.
    return storedValue(p).value<QList<qint64>>();
}

QList<QUuid> PersistentModel::uuidList(int p) const
{
    return storedValue(p).value<QList<QUuid>>();
}

void PersistentModel::setText(int p, const QString& v)
{
    // A null QString is still a present, empty text.
    setValue(p, QVariant(v.isNull() ? QString(QLatin1String("")) : v));
}

void PersistentModel::setOptionalText(int p, const std::optional<QString>& v)
{
    // Keeps absent and empty apart: nullopt stores an invalid variant and reads back as nullopt,
    // while a null QString stores an empty text and reads back as one.
    setValue(p, v ? QVariant(v->isNull() ? QString(QLatin1String("")) : *v) : QVariant());
}

void PersistentModel::setOptionalInteger(int p, const std::optional<qint64>& v)
{
    setValue(p, v ? QVariant::fromValue(*v) : QVariant());
}

void PersistentModel::setOptionalDouble(int p, const std::optional<double>& v)
{
    setValue(p, v ? QVariant::fromValue(*v) : QVariant());
}

void PersistentModel::setInstant(int p, const QDateTime& v)
{
    // The instant is kept and only its expression changes: 14:00 at UTC+2 is held as 12:00 UTC, so
    // the caller's time zone is not preserved.
    setValue(p, QVariant(v.toUTC()));
}

void PersistentModel::setOptionalInstant(int p, const std::optional<QDateTime>& v)
{
    setValue(p, v ? QVariant(v->toUTC()) : QVariant());
}

void PersistentModel::setOptionalData(int p, const std::optional<QByteArray>& v)
{
    // A null QByteArray becomes an empty one that is present. For an external property, saving
    // then writes a row with no bytes and a count of 0, whereas nullopt leaves no external row and
    // a NULL column.
    setValue(p, v ? QVariant(v->isNull() ? QByteArray("") : *v) : QVariant());
}
