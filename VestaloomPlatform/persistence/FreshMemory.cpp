// Fresh memory made ready before a large fill.
#include "persistence/FreshMemory.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{
constexpr std::size_t kSmallest = std::size_t(8) << 20; // below this, the faults cost little
constexpr std::size_t kPart = std::size_t(2) << 20;

// The parts of the block's whole pages, from its start: the pages at its ends may hold another
// allocation's memory, which a populate would leave as it is but need not be asked about.
std::vector<std::uintptr_t> partsOf(void* data, std::size_t bytes, std::uintptr_t* end)
{
    std::vector<std::uintptr_t> parts;
#if defined(__linux__)
    if (!data || bytes < kSmallest)
        return parts;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    *end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    for (std::uintptr_t at = first; at < *end; at += kPart)
        parts.push_back(at);
#else
    (void)data;
    (void)bytes;
    (void)end;
#endif
    return parts;
}

// False when the system cannot do it (an older kernel): the pages then fault in as they are written.
bool populate(std::uintptr_t at, std::uintptr_t end)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    return madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(kPart, end - at), MADV_POPULATE_WRITE) == 0;
#else
    (void)at;
    (void)end;
    return false;
#endif
}
} // namespace

void prepareFreshMemory(void* data, std::size_t bytes)
{
    std::uintptr_t end = 0;
    const std::vector<std::uintptr_t> parts = partsOf(data, bytes, &end);
    if (!parts.empty())
        QtConcurrent::blockingMap(parts, [end](std::uintptr_t at) { populate(at, end); });
}

FreshMemoryAhead::FreshMemoryAhead(void* data, std::size_t bytes)
{
    std::uintptr_t end = 0;
    std::vector<std::uintptr_t> parts = partsOf(data, bytes, &end);
    if (parts.empty())
        return;
    try {
        m_thread = std::thread([this, end, parts = std::move(parts)] {
            for (const std::uintptr_t at : parts)
                if (m_stop.load(std::memory_order_relaxed) || !populate(at, end))
                    return;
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
