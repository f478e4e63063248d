// Work shared out in parts: each part once, the calling thread working too, errors carried back.
#include "base/SharedWork.h"

#include <QFuture>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

// Checks shareOut by counting what its parts do: each part runs once, including the case of zero
// parts, a busy pool doesn't hold the caller up, and a part's exception reaches the caller.
// Counters are atomic because parts may run on several threads at once.
TEST(SharedWork, RunsEveryPartOnce)
{
    for (const size_t parts : { size_t(0), size_t(1), size_t(2), size_t(1000) }) {
        std::vector<std::atomic<int>> runs(parts);
        shareOut(parts, [&](size_t p) { ++runs[p]; });
        for (size_t p = 0; p < parts; ++p)
            EXPECT_EQ(runs[p].load(), 1) << "part " << p << " of " << parts;
    }
}

// From a pool thread while every other pool thread is taken: the caller does every part itself at
// once, where work queued on the pool would wait for the other tasks to end.
TEST(SharedWork, GoesOnFromAPoolThreadWhileThePoolIsBusy)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release;
    std::vector<QFuture<void>> blockers;
    // Counting from 1 leaves one pool thread free for the call below: with a maximum of 8, seven
    // blockers start.
    for (int i = 1; i < pool->maxThreadCount(); ++i)
        blockers.push_back(QtConcurrent::run([&release] { release.acquire(); }));
    // The blockers must hold their threads before the call starts, or it could find idle ones to
    // help it.
    while (pool->activeThreadCount() < pool->maxThreadCount() - 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::mutex mutex;
    std::set<QThread*> workers;
    std::atomic<int> runs { 0 };
    QThread* caller = nullptr;
    QFuture<void> call = QtConcurrent::run([&] {
        caller = QThread::currentThread();
        shareOut(64, [&](size_t) {
            ++runs;
            const std::lock_guard lock(mutex);
            workers.insert(QThread::currentThread());
        });
    });
    // The wait is bounded, as a call depending on the blocked threads would not end before the
    // release further down.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!call.isFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read before the release, because afterwards the call could also finish with the help of
    // freed threads.
    const bool finishedAlone = call.isFinished();
    // The blockers refer to the local semaphore, so they are let go and waited for before any
    // check and before the locals are destroyed.
    release.release(int(blockers.size()));
    call.waitForFinished();
    for (QFuture<void>& b : blockers)
        b.waitForFinished();

    EXPECT_TRUE(finishedAlone);
    EXPECT_EQ(runs.load(), 64);
    EXPECT_EQ(workers, std::set<QThread*>({ caller }));
}

TEST(SharedWork, ThrowsThePartsErrorOnceTheStartedPartsHaveEnded)
{
    std::atomic<int> running { 0 };
    // Starts at -1 so that the final check for 0 also fails when the handler was never reached.
    std::atomic<int> seenRunningAtTheEnd { -1 };
    try {
        shareOut(200, [&](size_t p) {
            ++running;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Lowered before the throw, so the failing part doesn't count itself as running.
            --running;
            if (p == 3)
                throw std::runtime_error("part 3");
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // Read first thing in the handler: a value above 0 would mean the exception arrived while
        // another part was still at work.
        seenRunningAtTheEnd = running.load();
        EXPECT_STREQ(e.what(), "part 3");
    }
    EXPECT_EQ(seenRunningAtTheEnd.load(), 0);
}

} // namespace
