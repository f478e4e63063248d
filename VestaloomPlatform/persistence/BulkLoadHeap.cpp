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
#include <vector>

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
constexpr std::size_t kProbeMargin = 64 * 1024;
constexpr std::size_t kMostEaten = std::size_t(16) << 20;

// Grows the heap's top by the pad unless it holds `bytes` already: what it holds is taken in
// blocks (each below the mapping threshold), so that the next block asked for cannot fit, and
// all are freed again (kept in a list on their way: the compiler may drop a block made and freed
// unused).
void growTop(std::size_t bytes)
{
    std::vector<void*> taken;
    const std::size_t most = bytes / kMostEaten + 8; // blocks may come from elsewhere than the top
    taken.reserve(most + 1);
    for (std::size_t top = mallinfo2().keepcost; top < bytes && top > kProbeMargin && taken.size() < most;
         top = mallinfo2().keepcost) {
        void* block = std::malloc(std::min(top - kProbeMargin / 2, kMostEaten));
        if (!block)
            break;
        taken.push_back(block);
    }
    if (mallinfo2().keepcost < bytes) {
        void* block = std::malloc(kProbeMargin);
        taken.push_back(block);
    }
    for (void* block : taken)
        std::free(block);
}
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
    // A block the heap's top cannot hold grows it by the pad; it must come from the heap, not a
    // mapping of its own.
    mallopt(M_MMAP_THRESHOLD, kMappingThreshold);
    // Only the main thread's heap is the one sbrk grows; another thread's would take blocks it
    // cannot use.
    if (gettid() != getpid()) {
        mallopt(M_TOP_PAD, int(kPad));
        return;
    }
    mallopt(M_TOP_PAD, int(std::min<std::size_t>(bytes, std::size_t(1) << 30)));
    char* before = static_cast<char*>(sbrk(0));
    growTop(bytes);
    char* after = static_cast<char*>(sbrk(0));
    const std::size_t topAfter = mallinfo2().keepcost;
    mallopt(M_TOP_PAD, int(kPad));
    if (before == reinterpret_cast<char*>(-1) || after <= before || topAfter < std::size_t(after - before))
        return;
    // The heap's top, old and new: what the load's small objects are carved from, in order.
    char* top = after - topAfter;
    const auto first = (reinterpret_cast<std::uintptr_t>(top) + kLargePage - 1) & ~(kLargePage - 1);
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
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold); // the mapping threshold stays as the load set it
#endif
}
