// Fresh memory made ready before a large fill.
#pragma once

#include <cstddef>

// Makes the pages of a block present and writable, in parts on the global thread pool (this
// thread taking its share), without changing what they hold. A large block just taken from the
// system otherwise faults in page by page on the one thread that fills it, and on a virtual
// machine each fault costs far more than the write that meets it. A small block is left as it is.
void prepareFreshMemory(void* data, std::size_t bytes);
