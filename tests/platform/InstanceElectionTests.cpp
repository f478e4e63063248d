// Simultaneous launches elect one running instance.
#include "ipc/InstanceChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace
{

const char* const electorVariable = "VESTALOOM_TEST_ELECTOR";

// A byte from the parent's input; false at its end.
bool awaitInput(int timeoutMs)
{
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    if (::poll(&input, 1, timeoutMs) <= 0)
        return true;
    char c;
    return ::read(STDIN_FILENO, &c, 1) > 0;
}

// In a process of its own (this program started again): wait for the parent's signal, so that
// every elector starts at the same instant; elect, say the outcome, then keep answering
// connections until the parent closes the input.
void elect()
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    std::puts("election: ready");
    std::fflush(stdout);
    awaitInput(-1);
    std::puts(channel.listen() ? "election: listening" : "election: refused");
    std::fflush(stdout);
    for (;;) {
        QCoreApplication::processEvents();
        if (!awaitInput(10))
            return;
    }
}

// Reads an elector's output until it holds one of the given lines.
bool awaitLine(QProcess& elector, QByteArray& output, const QList<QByteArray>& lines)
{
    return QTest::qWaitFor(
        [&] {
            output += elector.readAllStandardOutput();
            return std::any_of(
                lines.cbegin(), lines.cend(), [&](const QByteArray& line) { return output.contains(line + '\n'); });
        },
        120000);
}

TEST(InstanceElectionTest, AHundredSimultaneousLaunchesLeaveOneListener)
{
    if (qEnvironmentVariableIsSet(electorVariable))
        return elect();

    QTemporaryDir runtime;
    {
        // Left by an instance that crashed: every launch finds it and nobody answers on it.
        QFile stale(runtime.filePath(QStringLiteral("test.instance.sock")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QString::fromLatin1(electorVariable), QStringLiteral("1"));
    std::vector<std::unique_ptr<QProcess>> electors;
    for (int i = 0; i < 100; ++i) {
        auto& elector = electors.emplace_back(std::make_unique<QProcess>());
        elector->setProcessEnvironment(environment);
        elector->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        elector->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=InstanceElectionTest.AHundredSimultaneousLaunchesLeaveOneListener") });
    }
    std::vector<QByteArray> outputs(electors.size());
    for (std::size_t i = 0; i < electors.size(); ++i)
        ASSERT_TRUE(awaitLine(*electors[i], outputs[i], { "election: ready" }));
    for (auto& elector : electors)
        elector->write("!");
    int listening = 0;
    int refused = 0;
    for (std::size_t i = 0; i < electors.size(); ++i) {
        ASSERT_TRUE(awaitLine(*electors[i], outputs[i], { "election: listening", "election: refused" }));
        listening += outputs[i].contains("election: listening");
        refused += outputs[i].contains("election: refused");
    }
    for (auto& elector : electors) {
        elector->closeWriteChannel();
        elector->waitForFinished(10000);
    }
    EXPECT_EQ(listening, 1);
    EXPECT_EQ(refused, 99);
}

} // namespace
