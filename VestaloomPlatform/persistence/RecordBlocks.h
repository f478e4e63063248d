// Memory for the records of a large load, taken from a few large blocks.
#pragma once

#include <cstddef>
#include <vector>

// Records and their backing data made while a RecordBlocks is in use on the thread are carved out
// of its blocks, one after the other, instead of one heap allocation each: a load of many records
// makes far fewer allocations and page faults, and a record lies next to its values. Such memory
// is given back only with the blocks, so they must outlive every record made in them.
class RecordBlocks
{
public:
    RecordBlocks() = default;
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    // While alive, record memory on this thread comes from `blocks`.
    class Use
    {
    public:
        explicit Use(RecordBlocks& blocks);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        RecordBlocks* m_previous;
    };

    // Memory for a record (8-byte aligned): from the blocks in use on this thread, else the heap.
    static void* allocate(std::size_t bytes);
    // Heap memory goes back at once; block memory stays with its blocks.
    static void release(void* memory);

private:
    struct Block {
        std::byte* start;
        std::size_t size;
        bool aligned; // on a large page, given back as such
        static Block make(std::size_t size);
        void free();
    };
    void* take(std::size_t bytes);

    std::vector<Block> m_blocks;
    std::byte* m_at = nullptr;
    std::size_t m_left = 0;
};
