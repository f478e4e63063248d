// Memory for the records of a large load, taken from a few large blocks.
#include "persistence/RecordBlocks.h"

#include "persistence/FreshMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
thread_local RecordBlocks* t_inUse = nullptr;

// Each allocation is preceded by a word telling where it came from.
constexpr std::size_t kHeader = 8;
constexpr std::uintptr_t kFromHeap = 0;
constexpr std::uintptr_t kFromBlock = 1;
// Blocks double from the first size to the last, so a small table takes little and a large one
// few blocks.
constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
constexpr std::size_t kLastBlock = std::size_t(16) << 20;

void* mark(void* memory, std::uintptr_t origin)
{
    *static_cast<std::uintptr_t*>(memory) = origin;
    return static_cast<std::byte*>(memory) + kHeader;
}
} // namespace

RecordBlocks::Block RecordBlocks::Block::make(std::size_t size)
{
    // A block of whole large pages starts on one: unaligned, its first and last partial pages
    // were faulted 4 KiB at a time, about an eighth of a large load's record memory (some 11,000
    // faults of the window thread at 100,000 items).
    const bool aligned = size >= kLargePageBytes;
    auto* start = static_cast<std::byte*>(
        aligned ? ::operator new(size, std::align_val_t(kLargePageBytes)) : ::operator new(size));
    // Measured side by side at 100,000 items (ModelBench LoadAllItemsFreshProcess, three loads
    // each): 767 ms and 17,300 page faults with large pages, 1,106 ms and 57,100 without; on two
    // cores 684 ms and 1,095 ms.
    prepareFreshMemory(start, size);
    return { start, size, aligned };
}

void RecordBlocks::Block::free()
{
    if (aligned)
        ::operator delete(start, std::align_val_t(kLargePageBytes));
    else
        ::operator delete(start);
}

RecordBlocks::~RecordBlocks()
{
    for (Block& block : m_blocks)
        block.free();
}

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
        const std::size_t next = m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back().size * 2, kLastBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(Block::make(std::max(bytes, next)));
        m_at = m_blocks.back().start;
        m_left = m_blocks.back().size;
    }
    void* out = m_at;
    m_at += bytes;
    m_left -= bytes;
    return out;
}
