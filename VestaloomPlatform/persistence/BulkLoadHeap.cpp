// Readies the heap of the process for a load of many small objects.
#include "persistence/BulkLoadHeap.h"

#if defined(__GLIBC__)
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
std::mutex g_mutex;
int g_active = 0; // loads under way, on every thread
// What the settings go back to. Setting any of them ends the allocator's own policy, which lifts
// the mapping and trimming thresholds as large blocks are freed, for good: its starting values
// (128 KiB) would then send every block of a few MiB (an image, a page's text layouts freed at
// the top of the heap) to the system and back at each use. The ceilings that policy lifts them
// to stand in for it; the pad is its usual one.
constexpr int kMappingThreshold = 32 * 1024 * 1024;
constexpr int kTrimThreshold = 2 * kMappingThreshold;
constexpr int kDefaultTopPad = 128 * 1024;
} // namespace
#endif

BulkLoadHeap::BulkLoadHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    constexpr std::size_t kSmallest = std::size_t(32) << 20; // below this, faults cost little
    constexpr std::size_t kPad = std::size_t(16) << 20;
    if (bytes < kSmallest)
        return;
    const std::lock_guard lock(g_mutex);
    m_active = true;
    ++g_active;
    // Freed memory at the top of the heap stays for the rest of the load instead of going back
    // to the system and faulting in again; each growth reserves room for the next allocations.
    mallopt(M_TRIM_THRESHOLD, int(std::min<std::size_t>(bytes * 2, std::size_t(1) << 30)));
    mallopt(M_TOP_PAD, int(std::min<std::size_t>(bytes, std::size_t(1) << 30)));
    char* before = static_cast<char*>(sbrk(0));
    void* probe = std::malloc(64); // grows the heap by the pad when its top is short
    char* after = static_cast<char*>(sbrk(0));
    std::free(probe);
    mallopt(M_TOP_PAD, int(kPad));
    if (before == reinterpret_cast<char*>(-1) || after <= before)
        return;
    const auto first = (reinterpret_cast<std::uintptr_t>(before) + kLargePage - 1) & ~(kLargePage - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(after) & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)bytes;
#endif
}

BulkLoadHeap::~BulkLoadHeap()
{
#if defined(__GLIBC__)
    if (!m_active)
        return;
    const std::lock_guard lock(g_mutex);
    if (--g_active > 0)
        return;
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMappingThreshold);
#endif
}
