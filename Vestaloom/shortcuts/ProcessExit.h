// How the command-line program ends: what it loaded is left to the operating system, which takes
// a process's memory back at once, where freeing a hundred thousand records one by one is a
// noticeable part of a short command.
#pragma once

#include <memory>

class ModelContainer;
class ModelContext;

namespace ProcessExit
{
// From now on, what release() receives is kept until the process ends. Only the program's main
// asks for it; elsewhere (the tests) a released context or container is freed at once.
void keepUntilExit();
// Frees it now, or keeps it, with its connection and records, for end().
void release(std::unique_ptr<ModelContext> context);
void release(std::unique_ptr<ModelContainer> container);

// Once the output is written: flushes it, copies every committed change from the write-ahead log
// into the store file and empties the log, then ends the process with `status` without freeing.
// When the log cannot be emptied (another connection is reading, the store is damaged), frees
// what was kept, which closes its connections as usual, and returns.
void end(int status);
} // namespace ProcessExit
