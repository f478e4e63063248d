// Fresh memory made ready before a large fill.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Makes the pages of a block present and writable, in parts on the global thread pool (this
// thread taking its share), without changing what they hold. A large block just taken from the
// system otherwise faults in page by page on the one thread that fills it, and on a virtual
// machine each fault costs far more than the write that meets it. A small block is left as it is.
void prepareFreshMemory(void* data, std::size_t bytes);

// Makes the pages of a block present and writable from its start on, on a thread of its own,
// while this one fills it from the start: the filling thread then meets fewer faults. It stops
// at the block's end or when destroyed, whichever comes first.
class FreshMemoryAhead
{
public:
    FreshMemoryAhead(void* data, std::size_t bytes);
    ~FreshMemoryAhead();
    FreshMemoryAhead(const FreshMemoryAhead&) = delete;
    FreshMemoryAhead& operator=(const FreshMemoryAhead&) = delete;

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
