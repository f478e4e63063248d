// Where a record's values live: attributes, relationship ends and change marks.
#include "persistence/BackingData.h"

#include "persistence/RecordBlocks.h"

#include <algorithm>
#include <new>

// Builds, copies and rewrites the single block that holds one record's values. The factories size
// the runs from the entity's counts, take header and runs together from RecordBlocks and construct
// in place; the constructors find each run again from the same counts, so runBytes() and the
// offset functions must agree. Present values sit densely in slot order, and every write keeps the
// presence bits, m_count and the values in step. Making a record, setting an attribute and move
// assignment also advance a shared counter by which readers notice writes.
static_assert(alignof(QVariant) <= 8 && alignof(QList<PersistentModel*>) <= 8 && alignof(PersistentModel*) <= 8);
// Runs follow one another without padding, so an element size that is no multiple of 8 would
// misalign the next run.
static_assert(sizeof(QVariant) % 8 == 0 && sizeof(QList<PersistentModel*>) % 8 == 0);

// attribute() returns a reference, so an absent slot needs an object that outlives the call.
const QVariant BackingData::s_absent;
std::atomic<std::uint64_t> BackingData::s_attributeWrites { 0 };

namespace
{
thread_local bool t_deferred = false;
} // namespace

BackingData::Deferred::Deferred()
    : m_previous(t_deferred)
{
    t_deferred = true;
}

BackingData::Deferred::~Deferred()
{
    // Restoring the earlier value, not false, keeps an outer scope in force when a nested one
    // ends.
    t_deferred = m_previous;
}

bool BackingData::Deferred::active()
{
    return t_deferred;
}

void* BackingData::operator new(size_t header, Runs runs)
{
    return RecordBlocks::allocate(header + runs.bytes);
}

// The counterpart of the placement form above: the language calls it when a constructor throws
// during that new expression.
void BackingData::operator delete(void* block, Runs)
{
    RecordBlocks::release(block);
}

void BackingData::operator delete(void* block)
{
    RecordBlocks::release(block);
}

size_t BackingData::runBytes(size_t attributes, size_t ones, size_t manys, size_t properties, size_t capacity)
{
    // Presence bits, then load and change marks packed together: 70 attributes and 80 properties
    // take 2 + 3 words, 40 bytes, before the ends and values.
    return (words(attributes) + words(attributes + properties)) * sizeof(std::uint64_t)
        + ones * sizeof(PersistentModel*) + manys * sizeof(QList<PersistentModel*>) + capacity * sizeof(QVariant);
}

void BackingData::prefetch(const BackingData* data, const EntityDescriptor& entity)
{
    // Only the first lines: a long record's values past them are rarely all read.
    constexpr size_t kMostLines = 16;
    const size_t bytes = header()
        + runBytes(size_t(entity.attributeCount), size_t(entity.toOneCount),
            size_t(entity.relationshipCount - entity.toOneCount), entity.properties.size(),
            size_t(entity.attributeCount));
    const char* start = reinterpret_cast<const char*>(data);
    // Lines are 64 bytes, rounded up: 200 bytes ask for 4, and 1024 bytes reach the limit.
    for (size_t line = 0; line < std::min(kMostLines, (bytes + 63) / 64); ++line)
        __builtin_prefetch(start + 64 * line);
}

// m_values is initialised last because valuesOffset() reads the counts set before it. The value
// run stays raw memory, since m_count starts at 0.
BackingData::BackingData(const EntityDescriptor& entity, size_t capacity)
    : m_attributes(std::uint16_t(entity.attributeCount))
    , m_ones(std::uint16_t(entity.toOneCount))
    , m_manys(std::uint16_t(entity.relationshipCount - entity.toOneCount))
    , m_properties(std::uint16_t(entity.properties.size()))
    , m_capacity(std::uint16_t(capacity))
    , m_values(start<QVariant>(valuesOffset()))
{
    std::fill_n(presence(), words(m_attributes), std::uint64_t(0));
    // Every attribute loaded, nothing changed: the load marks are the first bits of the marks.
    std::uint64_t* mark = marks();
    std::fill_n(mark, markWords(), std::uint64_t(0));
    // With 70 attributes the first word is all ones and the second gets its low 6 bits (63); bit
    // 70, the first change mark, stays 0.
    std::fill_n(mark, m_attributes / 64, ~std::uint64_t(0));
    if (m_attributes % 64)
        mark[m_attributes / 64] = (std::uint64_t(1) << (m_attributes % 64)) - 1;
    std::uninitialized_fill_n(ones().data(), m_ones, nullptr);
    std::uninitialized_default_construct_n(manys().data(), m_manys);
}

// The capacity is the source's count, so the copy's values lie inside its own block even where the
// source's had moved elsewhere.
BackingData::BackingData(const BackingData& other, Copy)
    : m_attributes(other.m_attributes)
    , m_ones(other.m_ones)
    , m_manys(other.m_manys)
    , m_properties(other.m_properties)
    , m_count(other.m_count)
    , m_capacity(other.m_count)
    , m_values(start<QVariant>(valuesOffset()))
{
    std::copy_n(other.presence(), words(m_attributes), presence());
    std::copy_n(other.marks(), markWords(), marks());
    std::uninitialized_copy_n(other.ones().data(), m_ones, ones().data());
    std::uninitialized_copy_n(other.manys().data(), m_manys, manys().data());
    std::uninitialized_copy_n(other.m_values, m_count, m_values);
}

BackingData::~BackingData()
{
    std::destroy_n(m_values, m_count);
    if (!m_valuesInside)
        RecordBlocks::release(m_values);
    std::destroy_n(manys().data(), m_manys);
}

std::unique_ptr<BackingData> BackingData::make(const EntityDescriptor& entity, size_t capacity)
{
    s_attributeWrites.fetch_add(1, std::memory_order_relaxed);
    const size_t ones = size_t(entity.toOneCount);
    const size_t runs = runBytes(size_t(entity.attributeCount), ones, size_t(entity.relationshipCount) - ones,
        entity.properties.size(), capacity);
    // The new expression passes sizeof(BackingData) itself; the difference added here is the
    // padding up to the first run.
    return std::unique_ptr<BackingData>(
        new (Runs { header() - sizeof(BackingData) + runs }) BackingData(entity, capacity));
}

std::unique_ptr<BackingData> BackingData::make(const EntityDescriptor& entity)
{
    return make(entity, 0);
}

std::unique_ptr<BackingData> BackingData::make(const EntityDescriptor& entity, std::span<QVariant> values)
{
    // Counting first gives the exact capacity, so the loop below can place values without checking
    // for room.
    const size_t present
        = size_t(std::count_if(values.begin(), values.end(), [](const QVariant& v) { return v.isValid(); }));
    std::unique_ptr<BackingData> data = make(entity, present);
    for (size_t slot = 0; slot < values.size(); ++slot) {
        if (!values[slot].isValid())
            continue;
        // Moving leaves the source invalid without a temporary to destroy: a load moves every
        // value it reads through here.
        new (data->m_values + data->m_count++) QVariant(std::move(values[slot]));
        // For values {A, invalid, C} the bits end as 101 and C lies at index 1, which is what
        // rank(2) returns.
        data->presence()[slot / 64] |= std::uint64_t(1) << (slot % 64);
    }
    return data;
}

std::unique_ptr<BackingData> BackingData::copy(const BackingData& other)
{
    const size_t runs = runBytes(other.m_attributes, other.m_ones, other.m_manys, other.m_properties, other.m_count);
    return std::unique_ptr<BackingData>(
        new (Runs { header() - sizeof(BackingData) + runs }) BackingData(other, Copy {}));
}

void BackingData::reserveValues(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    auto* moved = static_cast<QVariant*>(RecordBlocks::allocate(capacity * sizeof(QVariant)));
    std::uninitialized_move_n(m_values, m_count, moved);
    // Moved-from values are still live objects and need destroying. A run inside the record's
    // block is not released: it goes with the block.
    std::destroy_n(m_values, m_count);
    if (!m_valuesInside)
        RecordBlocks::release(m_values);
    m_values = moved;
    m_valuesInside = false;
    m_capacity = std::uint16_t(capacity);
}

// Replaces, removes, ignores or inserts, depending on whether the slot is present and the new
// value valid. Growth takes 10 values to room for 15, and 0 to 2, capped at the attribute count.
void BackingData::setAttribute(size_t slot, QVariant value)
{
    s_attributeWrites.fetch_add(1, std::memory_order_relaxed);
    // Counts only the bits below the slot, so it serves as the insertion point of an absent slot
    // too.
    const size_t at = rank(slot);
    const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
    if (isPresent(slot)) {
        if (value.isValid()) {
            m_values[at] = std::move(value);
            return;
        }
        // The value goes: the later ones close the gap.
        std::move(m_values + at + 1, m_values + m_count, m_values + at);
        // Removing B from [A, B, C] moves C down to index 1; the emptied last object is then
        // destroyed.
        std::destroy_at(m_values + m_count - 1);
        --m_count;
        presence()[slot / 64] &= ~bit;
        return;
    }
    if (!value.isValid())
        return;
    // A value comes: a few more are given room at once, up to one per attribute.
    if (m_count == m_capacity)
        reserveValues(std::min<size_t>(m_attributes, size_t(m_count) + std::max<size_t>(2, m_count / 2)));
    if (at == m_count) {
        new (m_values + m_count) QVariant(std::move(value));
    } else {
        // The place past the end is raw memory, so the last value is constructed there while the
        // others shift by assignment. Inserting B into [A, C, D] constructs D at 3, moves C to 2
        // and assigns B at 1.
        new (m_values + m_count) QVariant(std::move(m_values[m_count - 1]));
        std::move_backward(m_values + at, m_values + m_count - 1, m_values + m_count);
        m_values[at] = std::move(value);
    }
    ++m_count;
    presence()[slot / 64] |= bit;
}

BackingData& BackingData::operator=(BackingData&& other) noexcept
{
    s_attributeWrites.fetch_add(1, std::memory_order_relaxed);
    std::destroy_n(m_values, m_count);
    m_count = 0;
    // A run with enough room is reused, wherever it lies; its old values are already destroyed, so
    // nothing needs moving over.
    if (other.m_count > m_capacity) {
        if (!m_valuesInside)
            RecordBlocks::release(m_values);
        m_values = static_cast<QVariant*>(RecordBlocks::allocate(other.m_count * sizeof(QVariant)));
        m_valuesInside = false;
        m_capacity = other.m_count;
    }
    // The source keeps its count over moved-from values, which its own destructor still destroys.
    std::uninitialized_move_n(other.m_values, other.m_count, m_values);
    m_count = other.m_count;
    std::copy_n(other.presence(), words(m_attributes), presence());
    std::copy_n(other.marks(), markWords(), marks());
    std::copy(other.ones().begin(), other.ones().end(), ones().begin());
    std::move(other.manys().begin(), other.manys().end(), manys().begin());
    return *this;
}

// Attribute values and change marks stay as they are.
void BackingData::dropLinks()
{
    std::fill(ones().begin(), ones().end(), nullptr);
    for (QList<PersistentModel*>& list : manys())
        list.clear();
}
