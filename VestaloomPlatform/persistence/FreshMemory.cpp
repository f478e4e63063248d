// Fresh memory made ready before a large fill.
#include "persistence/FreshMemory.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdint>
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

// The parts of the block's whole pages: the pages at its ends may be shared with memory outside
// it, which need not be touched.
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
// nothing, atomically, so what the block holds stays as it is.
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
