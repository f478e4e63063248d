// Readies the heap of the process for a load of many small objects.
#pragma once

#include <cstddef>

// While alive, the heap is ready for about `bytes` of small objects made at once: it grows by
// that much in one step and that range is given to the kernel for large pages, so a fresh
// process does not pay a page fault for every few objects; meanwhile it keeps a generous pad and
// is not trimmed back. When the last one ends, the allocator's usual padding comes back, and
// blocks of up to 32 MiB are taken from and freed to the heap (kept up to 64 MiB at its top)
// rather than mapped and returned each time. Nothing on a system without the glibc allocator.
class BulkLoadHeap
{
public:
    explicit BulkLoadHeap(std::size_t bytes);
    ~BulkLoadHeap();
    BulkLoadHeap(const BulkLoadHeap&) = delete;
    BulkLoadHeap& operator=(const BulkLoadHeap&) = delete;

private:
    bool m_active = false;
};
