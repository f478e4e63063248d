// Work split into parts, shared between the calling thread and the pool's free threads.
#include "base/SharedWork.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

void shareOut(std::size_t parts, const std::function<void(std::size_t)>& part)
{
    if (parts <= 1) {
        if (parts == 1)
            part(0);
        return;
    }
    std::atomic<std::size_t> next { 0 };
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t helping = 0;
    std::exception_ptr error;
    const auto takeParts = [&] {
        try {
            for (std::size_t i = next++; i < parts; i = next++)
                part(i);
        } catch (...) {
            next = parts; // the others stop after their current part
            const std::lock_guard lock(mutex);
            if (!error)
                error = std::current_exception();
        }
    };
    const std::size_t threads = std::size_t(std::max(QThread::idealThreadCount(), 1));
    const std::size_t helpers = std::min(parts, threads) - 1;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (std::size_t h = 0; h < helpers; ++h) {
        {
            const std::lock_guard lock(mutex);
            ++helping;
        }
        const bool started = pool->tryStart([&] {
            takeParts();
            const std::lock_guard lock(mutex);
            if (--helping == 0)
                ended.notify_all();
        });
        if (!started) {
            const std::lock_guard lock(mutex);
            --helping;
            break;
        }
    }
    takeParts();
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return helping == 0; });
    if (error)
        std::rethrow_exception(error);
}
