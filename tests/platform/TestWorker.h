// A thread with no event loop, for tests of contexts that live on another thread.
#pragma once

#include <QCoreApplication>
#include <barrier>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace testmodel
{

// A thread of its own with no event loop, like a worker busy with a job: notices posted to its
// contexts wait until it delivers them.
class Worker
{
public:
    Worker()
        : m_thread([this] { loop(); })
    {
    }
    ~Worker()
    {
        post({});
        m_thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs f on the worker and waits for its result (or its exception).
    template <class F> auto run(F f)
    {
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }
    void deliverNotices()
    {
        run([] { QCoreApplication::sendPostedEvents(); });
    }

private:
    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_ready.notify_one();
    }
    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            if (!job)
                return;
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::thread m_thread;
};

// Runs `job` on two threads released at the same moment (two processes opening one store) and
// waits for both.
inline void runTwiceAtOnce(const std::function<void()>& job)
{
    std::barrier start(2);
    auto released = [&] {
        start.arrive_and_wait();
        job();
    };
    std::thread a(released);
    std::thread b(released);
    a.join();
    b.join();
}

} // namespace testmodel
