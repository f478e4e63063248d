// Readies the heap of the process for a load of many small objects.
#pragma once

#include <cstddef>

namespace BulkLoadHeap
{

// Before materialising about `bytes` of objects at once: the heap grows by that much in one step
// and that range is given to the kernel for large pages, so a fresh process does not pay a page
// fault for every few objects. Later growth keeps a generous pad and the heap is not trimmed back
// between loads. Nothing on a system without the glibc allocator.
void prepare(std::size_t bytes);

} // namespace BulkLoadHeap
