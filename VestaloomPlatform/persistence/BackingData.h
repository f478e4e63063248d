// Where a record's values live: attributes, relationship ends and change marks.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QList>
#include <QVariant>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class PersistentModel;

// Flags kept as bits in a record's allocation, read and written like a run of flags.
class BitRun
{
public:
    class Bit
    {
    public:
        Bit(std::uint64_t* word, std::uint64_t mask)
            : m_word(word)
            , m_mask(mask)
        {
        }
        operator bool() const { return (*m_word & m_mask) != 0; }
        Bit& operator=(bool on)
        {
            *m_word = on ? (*m_word | m_mask) : (*m_word & ~m_mask);
            return *this;
        }
        Bit& operator=(const Bit& other) { return *this = bool(other); }

    private:
        std::uint64_t* m_word;
        std::uint64_t m_mask;
    };

    BitRun(std::uint64_t* words, size_t first, size_t size)
        : m_words(words)
        , m_first(first)
        , m_size(size)
    {
    }
    Bit operator[](size_t i) const
    {
        const size_t at = m_first + i;
        return Bit(m_words + at / 64, std::uint64_t(1) << (at % 64));
    }
    size_t size() const { return m_size; }
    void clear() const
    {
        for (size_t i = 0; i < m_size; ++i)
            (*this)[i] = false;
    }

private:
    std::uint64_t* m_words;
    size_t m_first;
    size_t m_size;
};

// One allocation per record: a small header and the runs behind it (which attributes hold a
// value, load and change marks as bits, to-one ends, to-many ends, then the values). The runs' places
// follow from the counts; a to-one end is a plain pointer, and an absent attribute takes one bit,
// not a value: only present values are kept, in slot order.
//
// A write that makes an attribute present or absent moves the values after it, and may move them
// all to a larger run elsewhere: a reference to a value is valid until the next write of an
// attribute of the record. Relationship ends never move.
struct BackingData {
    // Without values: every attribute absent.
    static std::unique_ptr<BackingData> make(const EntityDescriptor& entity);
    // With the values of `values` (by slot; invalid ones are absent), moved out of it.
    static std::unique_ptr<BackingData> make(const EntityDescriptor& entity, std::span<QVariant> values);
    static std::unique_ptr<BackingData> copy(const BackingData& other);
    ~BackingData();
    BackingData(const BackingData&) = delete;
    // Between two records of one entity: the runs have the same lengths.
    BackingData& operator=(BackingData&& other) noexcept;

    static void operator delete(void* block);

    // Asks for the memory of a record's runs without reading it: as much as the entity's records
    // can take in their allocation.
    static void prefetch(const BackingData* data, const EntityDescriptor& entity);

    // By attribute slot; an absent value is an invalid QVariant.
    const QVariant& attribute(size_t slot) const { return isPresent(slot) ? m_values[rank(slot)] : s_absent; }
    void setAttribute(size_t slot, QVariant value);
    size_t attributeCount() const { return m_attributes; }
    // By attribute slot: whether the value of an externally stored attribute is in memory.
    BitRun loaded() const { return { marks(), 0, m_attributes }; }
    // By property index, since the last save.
    BitRun changed() const { return { marks(), m_attributes, m_properties }; }
    // The to-one ends, then the to-many ends, in slot order.
    std::span<PersistentModel*> ones() { return { start<PersistentModel*>(onesOffset()), m_ones }; }
    std::span<PersistentModel* const> ones() const { return { start<PersistentModel*>(onesOffset()), m_ones }; }
    std::span<QList<PersistentModel*>> manys() { return { start<QList<PersistentModel*>>(manysOffset()), m_manys }; }
    std::span<const QList<PersistentModel*>> manys() const
    {
        return { start<QList<PersistentModel*>>(manysOffset()), m_manys };
    }
    // The end of a relationship by property index. Relationship slots number the to-one ends
    // first, then the to-many ones.
    PersistentModel*& one(const EntityDescriptor& e, int property) { return ones()[size_t(e.slot[size_t(property)])]; }
    QList<PersistentModel*>& many(const EntityDescriptor& e, int property)
    {
        return manys()[size_t(e.slot[size_t(property)]) - m_ones];
    }
    PersistentModel* one(const EntityDescriptor& e, int property) const
    {
        return ones()[size_t(e.slot[size_t(property)])];
    }
    const QList<PersistentModel*>& many(const EntityDescriptor& e, int property) const
    {
        return manys()[size_t(e.slot[size_t(property)]) - m_ones];
    }
    // Every relationship end emptied, without looking at the other ends.
    void dropLinks();

    // Grows with every write of attribute values, of any record on any thread (values set, loaded,
    // put back, records made): a pass that keeps what it read learns in one look that nothing
    // it read can have changed since.
    static std::uint64_t attributeWrites() { return s_attributeWrites.load(std::memory_order_relaxed); }

    // While alive on a thread, records made from a stored row come without backing data: the
    // loading context makes it once the row is read, at its exact size.
    class Deferred
    {
    public:
        Deferred();
        ~Deferred();
        Deferred(const Deferred&) = delete;
        Deferred& operator=(const Deferred&) = delete;
        static bool active();

    private:
        bool m_previous;
    };

private:
    struct Runs {
        size_t bytes;
    };
    struct Copy {
    };
    BackingData(const EntityDescriptor& entity, size_t capacity);
    BackingData(const BackingData& other, Copy);
    static void* operator new(size_t header, Runs runs);
    static void operator delete(void* block, Runs);
    static constexpr size_t header() { return (sizeof(BackingData) + 7) & ~size_t(7); }
    static size_t words(size_t bits) { return (bits + 63) / 64; }
    static size_t runBytes(size_t attributes, size_t ones, size_t manys, size_t properties, size_t capacity);
    static std::unique_ptr<BackingData> make(const EntityDescriptor& entity, size_t capacity);

    bool isPresent(size_t slot) const { return (presence()[slot / 64] >> (slot % 64)) & 1; }
    // Where the value of a slot is, or goes, among the present ones.
    size_t rank(size_t slot) const
    {
        const std::uint64_t* bits = presence();
        size_t n = 0;
        for (size_t w = 0; w < slot / 64; ++w)
            n += countBits(bits[w]);
        return n + countBits(bits[slot / 64] & ((std::uint64_t(1) << (slot % 64)) - 1));
    }
    // Every value read ranks its slot. Built for plain x86-64, std::popcount is a call into libgcc,
    // a few percent of a pass over every record; this form is inlined (and becomes the popcnt
    // instruction where the target has it).
    static size_t countBits(std::uint64_t x)
    {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return size_t((x * 0x0101010101010101u) >> 56);
    }
    // Room for `capacity` values, elsewhere when the run in the allocation is too short.
    void reserveValues(size_t capacity);

    std::uint64_t* presence() { return start<std::uint64_t>(header()); }
    const std::uint64_t* presence() const { return start<std::uint64_t>(header()); }
    // The load marks, then the change marks.
    std::uint64_t* marks() const { return start<std::uint64_t>(marksOffset()); }
    size_t markWords() const { return words(size_t(m_attributes) + m_properties); }
    size_t marksOffset() const { return header() + words(m_attributes) * sizeof(std::uint64_t); }
    size_t onesOffset() const { return marksOffset() + markWords() * sizeof(std::uint64_t); }
    size_t manysOffset() const { return onesOffset() + m_ones * sizeof(PersistentModel*); }
    size_t valuesOffset() const { return manysOffset() + m_manys * sizeof(QList<PersistentModel*>); }
    template <class T> T* start(size_t offset) const
    {
        return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(const_cast<BackingData*>(this)) + offset);
    }

    static const QVariant s_absent;
    static std::atomic<std::uint64_t> s_attributeWrites;

    std::uint16_t m_attributes;
    std::uint16_t m_ones;
    std::uint16_t m_manys;
    std::uint16_t m_properties;
    std::uint16_t m_count = 0; // present values
    std::uint16_t m_capacity; // values m_values has room for
    bool m_valuesInside = true; // m_values is the run in this allocation
    QVariant* m_values;
};
