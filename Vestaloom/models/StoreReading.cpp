// Reading the store apart from the window's thread, in a context of its own.
#include "models/StoreReading.h"

#include "persistence/FreshMemory.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SlicedRead.h"
#include "shell/ShellOwned.h"

#include <memory>

namespace
{

// Set by the reader's constructor and cleared by its destructor; run() looks here to choose
// between the reader and the calling thread.
ShellOwned<StoreReader> shellReader;

void readNow(ModelContainer& container, const StoreReading::Read& read, QPromise<void>& promise)
{
    const StoreReading::Token token(promise);
    if (token.cancelled())
        return;
    {
        // The context lives in this inner block so that it is destroyed before the freed memory is
        // given back.
        const std::unique_ptr<ModelContext> context = container.newContext();
        read(*context, token);
    }
    // Freed on a pool thread, the copy would otherwise stay in that thread's heap.
    giveBackFreedMemory();
}

} // namespace

struct StoreReader::Reading {
    // Held by reference: the container must outlive the reading, queued or running.
    ModelContainer& container;
    StoreReading::Read read;
    QPromise<void> promise;
};

QFuture<void> StoreReading::run(ModelContainer& container, Read read)
{
    QFuture<void> future;
    if (shellReader.with([&](StoreReader& reader) { future = reader.run(container, std::move(read)); }))
        return future;
    // Without a reader the work is done before returning, so the caller receives a finished
    // future.
    QPromise<void> promise;
    future = promise.future();
    promise.start();
    readNow(container, read, promise);
    promise.finish();
    return future;
}

QFuture<void> StoreReading::runInSlices(
    ModelContainer& container, const EntityDescriptor& root, Read read, std::function<void(const Token&)> finish)
{
    return run(container,
        [&root, read = std::move(read), finish = std::move(finish)](ModelContext& context, const Token& token) {
            {
                // The block ends the slices before finish runs. The root descriptor is captured by
                // reference and must last as long.
                SlicedRead slices(context, root, recordsPerSlice);
                while (!token.cancelled() && slices.next())
                    read(context, token);
            }
            if (finish && !token.cancelled())
                finish(token);
        });
}

StoreReader::StoreReader()
{
    m_pool.setMaxThreadCount(1);
    shellReader.fill(this);
}

StoreReader::~StoreReader()
{
    // Done before cancelling, so no new reading arrives through run() while the queue empties.
    shellReader.empty(this);
    cancel();
}

QFuture<void> StoreReader::run(ModelContainer& container, StoreReading::Read read)
{
    auto reading = std::make_shared<Reading>(Reading { container, std::move(read), {} });
    QFuture<void> future = reading->promise.future();
    reading->promise.start();
    const QMutexLocker lock(&m_mutex);
    m_readings.push_back(std::move(reading));
    // One drain job at most; a reading added while it runs is picked up by its loop.
    if (!m_draining) {
        m_draining = true;
        m_pool.start([this] { drain(); });
    }
    return future;
}

void StoreReader::cancel()
{
    {
        const QMutexLocker lock(&m_mutex);
        for (const std::shared_ptr<Reading>& reading : m_readings)
            reading->promise.future().cancel();
    }
    // Waits with the mutex released, since drain() needs it to remove readings and end.
    m_pool.waitForDone();
}

void StoreReader::drain()
{
    for (;;) {
        std::shared_ptr<Reading> reading;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_readings.empty()) {
                m_draining = false;
                return;
            }
            // Left in the queue while it runs, so that cancel() can reach it too.
            reading = m_readings.front();
        }
        readNow(reading->container, reading->read, reading->promise);
        {
            const QMutexLocker lock(&m_mutex);
            m_readings.pop_front();
        }
        // Finished outside the lock, so a continuation run here may ask for another reading
        // without deadlock.
        reading->promise.finish();
    }
}
