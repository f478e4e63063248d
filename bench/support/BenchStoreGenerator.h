// Realistic stores of N items for the benchmarks: reference data, warranties, tags, contracts.
#pragma once

#include <QString>
#include <memory>

class ModelContainer;
class ModelContext;

namespace BenchStoreGenerator
{

struct Options {
    int items = 1000;
    quint32 seed = 42;
    // Every n-th item gets a receipt of `receiptBytes` bytes (0: none).
    int receiptEvery = 0;
    int receiptBytes = 0;
    // Link items to reference rows, or leave only the free texts (as older releases did).
    bool linkReferences = true;
};

// Fills the context with reference rows and `options.items` items, each with two device
// warranties and one extension, one to three tags, and one in ten covered by a shared
// contract; then saves.
void populate(ModelContext& context, const Options& options);

// A store file at `path` with that content, made once and reused by later runs.
QString cachedStore(const QString& name, const Options& options);

} // namespace BenchStoreGenerator
