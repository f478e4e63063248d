// The heap after a large load: blocks of a few MiB are still served and kept by the heap itself.
#include "persistence/BulkLoadHeap.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>

namespace
{

// A screen that makes and frees such a block each time it is drawn (an image, the layouts of its
// texts) would otherwise map it and fault it in again each time, and hand it back to the system
// when freed.
TEST(BulkLoadHeap, AfterALoadBlocksOfAFewMebibytesStayInTheHeap)
{
    {
        const BulkLoadHeap load(std::size_t(32) << 20);
    }
    constexpr std::size_t block = std::size_t(4) << 20;
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* memory = std::malloc(block);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 1, block);
    const std::size_t mappedWhileHeld = mallinfo2().hblks;
    std::free(memory);
    EXPECT_EQ(mappedWhileHeld, mappedBefore) << "taken from the heap, not mapped on its own";
    EXPECT_GE(mallinfo2().keepcost, block) << "kept at the top of the heap once freed, not trimmed";
}

// The heap's top usually has room for a small block already: the load's heap still grows to hold
// what the load is about to make, instead of growing a little at a time as the objects come.
TEST(BulkLoadHeap, ALoadFindsTheHeapsTopReadyForIt)
{
    constexpr std::size_t bytes = std::size_t(48) << 20;
    const BulkLoadHeap load(bytes);
    EXPECT_GE(mallinfo2().keepcost, bytes);

    // A load on another thread does not make its own heap take memory it cannot use.
    std::thread([] {
        const std::size_t heaps = mallinfo2().arena;
        const BulkLoadHeap other(bytes * 2);
        EXPECT_LT(mallinfo2().arena, heaps + (std::size_t(16) << 20));
    }).join();
}

} // namespace
#endif
