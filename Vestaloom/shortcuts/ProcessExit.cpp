#include "shortcuts/ProcessExit.h"

#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SqliteDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
struct Kept {
    bool enabled = false;
    // Declared before the contexts, so that the contexts go first: each tells its container.
    std::vector<std::unique_ptr<ModelContainer>> containers;
    std::vector<std::unique_ptr<ModelContext>> contexts;

    void free()
    {
        contexts.clear();
        containers.clear();
    }
};

Kept& kept()
{
    static Kept k;
    return k;
}

// Whether the store file alone now holds every committed change: the log is copied in and
// truncated, with no reader in the way. A damaged store is never written, not even by this.
bool logEmptied(ModelContainer& container)
{
    if (container.configuration().inMemory || container.isDamaged())
        return false;
    try {
        const std::unique_ptr<SqliteDatabase> db = container.openConnection();
        SqliteStatement& checkpoint = db->prepare(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const bool done = checkpoint.step() && checkpoint.columnInt(0) == 0;
        checkpoint.reset();
        return done;
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

namespace ProcessExit
{
void keepUntilExit()
{
    kept().enabled = true;
}

void release(std::unique_ptr<ModelContext> context)
{
    if (context && kept().enabled)
        kept().contexts.push_back(std::move(context));
}

void release(std::unique_ptr<ModelContainer> container)
{
    if (container && kept().enabled)
        kept().containers.push_back(std::move(container));
}

void end(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    Kept& k = kept();
    if (k.enabled
        && std::all_of(k.containers.cbegin(), k.containers.cend(), [](const auto& c) { return logEmptied(*c); }))
        std::_Exit(status);
    k.free();
}
} // namespace ProcessExit
