// Where a record's values live: attributes, relationship ends and change marks.
#include "persistence/BackingData.h"

#include "persistence/RecordBlocks.h"

#include <cstddef>

static_assert(alignof(RelationshipSlot) <= alignof(QVariant) && sizeof(QVariant) % alignof(RelationshipSlot) == 0);

void* BackingData::operator new(size_t header, Runs runs)
{
    static_assert(alignof(BackingData) <= 8 && alignof(QVariant) <= 8);
    return RecordBlocks::allocate(header + runs.bytes);
}

void BackingData::operator delete(void* block, Runs)
{
    RecordBlocks::release(block);
}

void BackingData::operator delete(void* block)
{
    RecordBlocks::release(block);
}

size_t BackingData::header()
{
    return (sizeof(BackingData) + alignof(QVariant) - 1) & ~(alignof(QVariant) - 1);
}

BackingData::BackingData(int attributeCount, int relationshipCount, int propertyCount)
{
    std::byte* at = reinterpret_cast<std::byte*>(this) + header();
    const auto place = [&at]<class T>(BackingSlots<T>& run, int count, const T& value) {
        run.m_first = reinterpret_cast<T*>(at);
        run.m_size = size_t(count);
        for (int i = 0; i < count; ++i)
            new (at + size_t(i) * sizeof(T)) T(value);
        at += size_t(count) * sizeof(T);
    };
    place(attributes, attributeCount, QVariant());
    place(relationships, relationshipCount, RelationshipSlot());
    place(loaded, attributeCount, char(1));
    place(changed, propertyCount, char(0));
}

BackingData::~BackingData()
{
    for (QVariant& value : attributes)
        value.~QVariant();
    for (RelationshipSlot& slot : relationships)
        slot.~RelationshipSlot();
}

std::unique_ptr<BackingData> BackingData::make(int attributeCount, int relationshipCount, int propertyCount)
{
    const size_t runs = size_t(attributeCount) * sizeof(QVariant) + size_t(relationshipCount) * sizeof(RelationshipSlot)
        + size_t(attributeCount) + size_t(propertyCount);
    return std::unique_ptr<BackingData>(new (Runs { header() - sizeof(BackingData) + runs })
            BackingData(attributeCount, relationshipCount, propertyCount));
}

std::unique_ptr<BackingData> BackingData::copy(const BackingData& other)
{
    std::unique_ptr<BackingData> data
        = make(int(other.attributes.size()), int(other.relationships.size()), int(other.changed.size()));
    for (size_t i = 0; i < other.attributes.size(); ++i) {
        data->attributes[i] = other.attributes[i];
        data->loaded[i] = other.loaded[i];
    }
    for (size_t i = 0; i < other.relationships.size(); ++i)
        data->relationships[i] = other.relationships[i];
    for (size_t i = 0; i < other.changed.size(); ++i)
        data->changed[i] = other.changed[i];
    return data;
}

BackingData& BackingData::operator=(BackingData&& other) noexcept
{
    for (size_t i = 0; i < attributes.size(); ++i) {
        attributes[i] = std::move(other.attributes[i]);
        loaded[i] = other.loaded[i];
    }
    for (size_t i = 0; i < relationships.size(); ++i)
        relationships[i] = std::move(other.relationships[i]);
    for (size_t i = 0; i < changed.size(); ++i)
        changed[i] = other.changed[i];
    return *this;
}
