// The memory of large fills: made ready before, given back after.
#pragma once

#include <cstddef>

// Asks the kernel to back the whole large pages (2 MiB) of a block just taken from the system, and
// about to be filled front to back, with large pages: its first writes then fault once per 2 MiB
// instead of once per 4 KiB. Only advice: what the block holds stays as it is, and a refusal, a
// small block or a system without such pages change nothing.
void prepareFreshMemory(void* data, std::size_t bytes);

// The size of a large page, on which a block meant to be all large pages starts.
inline constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// Gives the system back the free memory the C library holds: after a large reading freed on a
// worker thread, its pages would otherwise stay with that thread's heap for the rest of the
// session. Nothing where the C library offers no such call.
void giveBackFreedMemory();
