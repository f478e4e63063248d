// Simultaneous launches elect one running instance.
#include "ipc/InstanceChannel.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// One launch: its own channel on a thread of its own, electing when told to, then answering
// the others' probes from its event loop as a running instance does.
class Elector : public QThread
{
public:
    Elector(QSemaphore& ready, QSemaphore& go)
        : m_ready(ready)
        , m_go(go)
    {
    }

    // -1 before the election, then 1 when this launch listens, 0 when it was refused.
    int outcome() const { return m_outcome; }

protected:
    void run() override
    {
        InstanceChannel channel(QStringLiteral("test.instance"));
        m_ready.release();
        m_go.acquire();
        m_outcome = channel.listen() ? 1 : 0;
        exec();
    }

private:
    QSemaphore& m_ready;
    QSemaphore& m_go;
    std::atomic<int> m_outcome = -1;
};

TEST(InstanceElectionTest, AHundredSimultaneousLaunchesLeaveOneListener)
{
    QTemporaryDir runtime;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        // Left by an instance that crashed: every launch finds it and nobody answers on it.
        QFile stale(runtime.filePath(QStringLiteral("test.instance.sock")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    constexpr int launches = 100;
    QSemaphore ready;
    QSemaphore go;
    std::vector<std::unique_ptr<Elector>> electors;
    for (int i = 0; i < launches; ++i)
        electors.emplace_back(std::make_unique<Elector>(ready, go))->start();
    ready.acquire(launches);
    // All at the same instant.
    go.release(launches);
    const bool done = QTest::qWaitFor(
        [&] {
            return std::all_of(electors.cbegin(), electors.cend(), [](const auto& e) { return e->outcome() >= 0; });
        },
        120000);
    int listening = 0;
    for (const auto& elector : electors) {
        listening += elector->outcome() == 1;
        elector->quit();
        elector->wait();
    }
    qputenv("XDG_RUNTIME_DIR", previous);
    ASSERT_TRUE(done);
    EXPECT_EQ(listening, 1);
}

} // namespace
