// Where a record's values live: attributes, relationship ends and change marks.
#pragma once

#include <QList>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <new>

class PersistentModel;

struct RelationshipSlot {
    PersistentModel* one = nullptr;
    QList<PersistentModel*> many;
};

// A fixed run of values inside the allocation of its BackingData.
template <class T> class BackingSlots
{
public:
    T& operator[](size_t i) { return m_first[i]; }
    const T& operator[](size_t i) const { return m_first[i]; }
    size_t size() const { return m_size; }
    const T* data() const { return m_first; }
    T* begin() { return m_first; }
    T* end() { return m_first + m_size; }
    const T* begin() const { return m_first; }
    const T* end() const { return m_first + m_size; }

private:
    friend struct BackingData;
    T* m_first = nullptr;
    size_t m_size = 0;
};

// One allocation per record: the header and its four runs of values behind it. A store of many
// records loads faster and takes less memory than with a separate allocation per run.
struct BackingData {
    BackingSlots<QVariant> attributes; // by attribute slot
    BackingSlots<RelationshipSlot> relationships; // by relationship slot
    BackingSlots<char> loaded; // by attribute slot: external value in memory
    BackingSlots<char> changed; // by property index, since the last save

    static std::unique_ptr<BackingData> make(int attributeCount, int relationshipCount, int propertyCount);
    static std::unique_ptr<BackingData> copy(const BackingData& other);
    ~BackingData();
    BackingData(const BackingData&) = delete;
    // Between two records of one entity: the runs have the same lengths.
    BackingData& operator=(BackingData&& other) noexcept;

    static void operator delete(void* block);

private:
    struct Runs {
        size_t bytes;
    };
    BackingData(int attributeCount, int relationshipCount, int propertyCount);
    static void* operator new(size_t header, Runs runs);
    static void operator delete(void* block, Runs);
    static size_t header();
};
