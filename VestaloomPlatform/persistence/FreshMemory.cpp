// Fresh memory made ready before a large fill.
#include "persistence/FreshMemory.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace
{
constexpr std::size_t kSmallest = std::size_t(8) << 20; // below this, the faults cost little
constexpr std::size_t kPart = std::size_t(2) << 20;

std::uintptr_t pageSize()
{
#if defined(__unix__)
    return std::uintptr_t(sysconf(_SC_PAGESIZE));
#else
    return 4096;
#endif
}

// The parts of the block's whole pages, from its start: the pages at its ends may be shared with
// memory outside it, which need not be touched.
std::vector<std::uintptr_t> partsOf(void* data, std::size_t bytes, std::uintptr_t* end)
{
    std::vector<std::uintptr_t> parts;
    if (!data || bytes < kSmallest)
        return parts;
    const std::uintptr_t page = pageSize();
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    *end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    for (std::uintptr_t at = first; at < *end; at += kPart)
        parts.push_back(at);
    return parts;
}

// Writes to each page of a part, which is what makes it present: asking the kernel to populate
// a range leaves the first real writes nearly as slow on a virtual machine. Each write adds
// nothing, atomically, so a value another thread writes there meanwhile is kept.
void touch(std::uintptr_t at, std::uintptr_t end)
{
    const std::uintptr_t page = pageSize();
    const std::uintptr_t last = std::min<std::uintptr_t>(at + kPart, end);
    for (std::uintptr_t p = at; p < last; p += page)
        __atomic_fetch_add(reinterpret_cast<unsigned char*>(p), 0, __ATOMIC_RELAXED);
}
} // namespace

void prepareFreshMemory(void* data, std::size_t bytes)
{
    std::uintptr_t end = 0;
    const std::vector<std::uintptr_t> parts = partsOf(data, bytes, &end);
    if (!parts.empty())
        QtConcurrent::blockingMap(parts, [end](std::uintptr_t at) { touch(at, end); });
}

FreshMemoryAhead::FreshMemoryAhead(void* data, std::size_t bytes)
{
    std::uintptr_t end = 0;
    std::vector<std::uintptr_t> parts = partsOf(data, bytes, &end);
    if (parts.empty())
        return;
    try {
        m_thread = std::thread([this, end, parts = std::move(parts)] {
            for (const std::uintptr_t at : parts) {
                if (m_stop.load(std::memory_order_relaxed))
                    return;
                touch(at, end);
            }
        });
    } catch (const std::system_error&) {
        // Only the faults saved are lost.
    }
}

FreshMemoryAhead::~FreshMemoryAhead()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}
