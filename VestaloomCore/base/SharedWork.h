// Work split into parts, shared between the calling thread and the pool's free threads.
#pragma once

#include <cstddef>
#include <functional>

// Runs `part(i)` for every i from 0 to `parts` - 1 and returns once all have run. The calling
// thread takes parts too, beside the global pool's threads that are free at the call, up to one
// thread per core in all. A call from a pool thread while the pool is busy therefore still goes
// on at once: QtConcurrent's blocking calls queue their work on the pool and leave the calling
// thread waiting, so there they run on one thread, or only once another task ends. The first
// exception a part throws is thrown again here, once every part started has ended.
void shareOut(std::size_t parts, const std::function<void(std::size_t)>& part);
