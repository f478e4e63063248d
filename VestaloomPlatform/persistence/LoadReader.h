// The rows of a load, stepped and decoded apart from the objects they become.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVariant>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SqliteStatement;

// One table of a load: its statement, prepared and ready to step.
struct LoadSource {
    SqliteStatement* statement;
    // A table of records: the pk, then one column per property of `columnProperties`. Without an
    // entity, a join table: owner and target.
    const EntityDescriptor* entity = nullptr;
    const std::vector<int>* columnProperties = nullptr;
};

// Rows of one source, decoded.
struct LoadBatch {
    size_t source = 0;
    size_t rows = 0;
    std::vector<qint64> pks; // by row; a join table's owners
    // By row, one per attribute slot: the value, and whether it is in memory (an externally
    // stored value is not).
    std::vector<QVariant> values;
    std::vector<char> loaded;
    // By row, one per to-one column in column order: the target's pk, 0 when none. A join
    // table's targets.
    std::vector<qint64> targets;
    bool last = false; // the source has no rows after these
    // Reading went wrong after these rows; `failedRow` is the pk of the row whose values could
    // not be decoded, when that was the failure.
    std::exception_ptr error;
    std::optional<qint64> failedRow;
};

// Steps the sources one after the other, in order, and hands their rows over in batches. On a
// thread of its own, it owns the connection until the last batch is handed over or it is
// destroyed: the caller does not use the connection meanwhile. Otherwise a batch is read when it
// is asked for. After an error, no batch follows the one that reports it.
class LoadReader
{
public:
    LoadReader(std::vector<LoadSource> sources, bool onThread);
    // Stops the thread, if any, and waits for it.
    ~LoadReader();
    LoadReader(const LoadReader&) = delete;
    LoadReader& operator=(const LoadReader&) = delete;

    // The next batch, valid until the next call; nullptr after the last.
    LoadBatch* next();

private:
    class Decoder;
    // Fills the batch from the current source; false when nothing follows it.
    bool fill(LoadBatch& batch);
    void run();

    std::vector<LoadSource> m_sources;
    std::vector<std::unique_ptr<Decoder>> m_decoders;
    size_t m_source = 0;
    bool m_more = true;

    std::vector<std::unique_ptr<LoadBatch>> m_batches;
    LoadBatch* m_current = nullptr;
    // With a thread: batches filled, in order, and batches free to fill.
    std::mutex m_mutex;
    std::condition_variable m_filledOne;
    std::condition_variable m_freedOne;
    std::vector<LoadBatch*> m_filled; // a ring: m_first is the oldest
    size_t m_first = 0;
    size_t m_filledCount = 0;
    std::vector<LoadBatch*> m_free;
    bool m_finished = false; // the thread hands over nothing more
    bool m_stop = false;
    std::thread m_thread;
};
