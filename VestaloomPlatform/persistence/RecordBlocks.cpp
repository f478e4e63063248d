// Memory for the records of a large load, taken from a few large blocks.
#include "persistence/RecordBlocks.h"

#include <cstdint>
#include <new>

namespace
{
thread_local RecordBlocks* t_inUse = nullptr;

// Each allocation is preceded by a word telling where it came from.
constexpr std::size_t kHeader = 8;
constexpr std::uintptr_t kFromHeap = 0;
constexpr std::uintptr_t kFromBlock = 1;
constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

void* mark(void* memory, std::uintptr_t origin)
{
    *static_cast<std::uintptr_t*>(memory) = origin;
    return static_cast<std::byte*>(memory) + kHeader;
}
} // namespace

RecordBlocks::~RecordBlocks() = default;

RecordBlocks::Use::Use(RecordBlocks& blocks)
    : m_previous(t_inUse)
{
    t_inUse = &blocks;
}

RecordBlocks::Use::~Use()
{
    t_inUse = m_previous;
}

void* RecordBlocks::allocate(std::size_t bytes)
{
    const std::size_t whole = (kHeader + bytes + 7) & ~std::size_t(7);
    if (t_inUse)
        return mark(t_inUse->take(whole), kFromBlock);
    return mark(::operator new(whole), kFromHeap);
}

void RecordBlocks::release(void* memory)
{
    if (!memory)
        return;
    void* start = static_cast<std::byte*>(memory) - kHeader;
    if (*static_cast<std::uintptr_t*>(start) == kFromHeap)
        ::operator delete(start);
}

void* RecordBlocks::take(std::size_t bytes)
{
    if (bytes > m_left) {
        const std::size_t size = std::max(bytes, kBlockBytes);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        m_at = m_blocks.back().get();
        m_left = size;
    }
    void* out = m_at;
    m_at += bytes;
    m_left -= bytes;
    return out;
}
