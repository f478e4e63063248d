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

// Steps the sources one after the other, in order, and hands their rows over in batches, in the
// same order. With threads, one steps the rows and copies their columns out, and others turn
// those into values, each a batch at a time: stepping costs less than making the values, so
// the rows come as fast as SQLite steps them. A thread that would wait meanwhile (the stepping one
// with every raw batch full, the caller before its next batch) decodes the oldest stepped batch
// itself. The stepping thread owns the connection until the last row is stepped or the reader is
// destroyed: the caller does not use the connection meanwhile. Without threads, a batch is read
// when it is asked for. After an error, no batch follows the one that reports it.
class LoadReader
{
public:
    LoadReader(std::vector<LoadSource> sources, bool onThreads);
    // Stops the threads, if any, and waits for them.
    ~LoadReader();
    LoadReader(const LoadReader&) = delete;
    LoadReader& operator=(const LoadReader&) = delete;

    // The next batch, valid until the next call; nullptr after the last.
    LoadBatch* next();

private:
    class Decoder;
    struct RawBatch;
    using Decoders = std::vector<std::unique_ptr<Decoder>>; // one per source; none for a join table

    // Steps the current source into the batch; false when nothing follows it.
    bool step(RawBatch& raw);
    void decode(const RawBatch& raw, Decoders& decoders, LoadBatch& batch) const;
    Decoders makeDecoders() const;
    void stepRows();
    void decodeRows(Decoders decoders);
    // Decodes the oldest stepped batch into a free one when both are to be had, unlocking while
    // it works; false when there was nothing to do.
    bool decodeOldest(std::unique_lock<std::mutex>& lock, Decoders& decoders);
    void stopThreads();

    std::vector<LoadSource> m_sources;
    std::vector<std::vector<PropertyType>> m_readTypes; // per source, per column after the pk
    size_t m_source = 0;
    bool m_more = true;

    std::vector<std::unique_ptr<RawBatch>> m_rawBatches;
    std::vector<std::unique_ptr<LoadBatch>> m_batches;
    LoadBatch* m_current = nullptr;
    Decoders m_decoders; // without threads

    // With threads. Batches go round: free raw → stepped (in order) → decoded into a free batch
    // → delivered in order → free again.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<RawBatch*> m_freeRaw;
    std::vector<RawBatch*> m_stepped; // a queue, oldest first
    std::vector<LoadBatch*> m_free;
    std::vector<LoadBatch*> m_decoded; // by sequence number modulo its size; nullptr while pending
    size_t m_stepCount = 0; // raw batches stepped so far
    size_t m_delivered = 0; // batches handed to the caller so far
    bool m_stepFinished = false;
    bool m_failed = false; // a delivered batch reported an error
    bool m_stop = false;
    std::thread m_stepper;
    Decoders m_stepperDecoders; // for the stepping thread's help
    Decoders m_callerDecoders; // for the caller's help
    std::vector<std::thread> m_decoderThreads;
};
