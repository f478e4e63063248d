// Reading the store apart from the window's thread, in a context of its own.
#pragma once

#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>

class EntityDescriptor;
class ModelContainer;
class ModelContext;

namespace StoreReading
{

// Whether a reading has been called off: its future was cancelled, or the shell is quitting. A
// reading checks it between slices of its work and returns early, its result then unused.
class Token
{
public:
    explicit Token(const QPromise<void>& promise)
        : m_promise(promise)
    {
    }
    bool cancelled() const { return m_promise.isCanceled(); }

private:
    const QPromise<void>& m_promise;
};

using Read = std::function<void(ModelContext&, const Token&)>;

// Items read between two looks at the token: short enough that quitting waits a moment only.
constexpr qsizetype itemsPerSlice = 1024;

// Runs `read` on the shell's reader with a model context of its own on the container, dropped
// when it returns: it sees the store as saved. Without a reader (tests of a service alone) it
// runs at once on the calling thread. The future is cancelled when the reading was called off.
QFuture<void> run(ModelContainer& container, Read read);

// Records of root a slice holds: a few megabytes of records, few enough reads of the other rows.
constexpr int recordsPerSlice = 4 * int(itemsPerSlice);

// The same, for a reading that needs no more than a slice of the store at a time: `read` runs
// once per slice of the records of `root` (SlicedRead), in the order of their rows, each slice
// dropped before the next is read; then `finish`, unless the reading was called off. A reading of
// the whole store thus never holds a copy of it whole.
QFuture<void> runInSlices(
    ModelContainer& container, const EntityDescriptor& root, Read read, std::function<void(const Token&)> finish = {});

} // namespace StoreReading

// The one reader of the store, owned by the shell, which cancels it before the store goes. One
// reading at a time, in the order asked, since each holds a copy of the store; what the copy
// held goes back to the system afterwards.
class StoreReader
{
public:
    StoreReader();
    // Cancels what is left.
    ~StoreReader();
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    QFuture<void> run(ModelContainer& container, StoreReading::Read read);
    // Calls off every reading asked so far: the queued ones never start, the running one stops
    // at its next slice. Returns once it has.
    void cancel();

private:
    struct Reading;
    void drain();

    QThreadPool m_pool;
    QMutex m_mutex;
    std::deque<std::shared_ptr<Reading>> m_readings; // guarded by m_mutex, the running one first
    bool m_draining = false; // guarded by m_mutex
};
