// A second launch of the program hands its link to the running instance and exits.
#include "ipc/InstanceChannel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(SecondLaunchTest, TheProgramHandsItsLinkToTheRunningInstanceAndExits)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../Vestaloom/vestaloom");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built beside the tests";

    // Given this process plays the running instance, in a runtime folder of its own
    QTemporaryDir runtime;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    InstanceChannel running;
    ASSERT_TRUE(running.listen());
    QSignalSpy opened(&running, &InstanceChannel::openRequested);

    // When the program is launched again with a link
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    const QString link = QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF");
    second.start(program, { link });

    // Then the running instance receives it and the second process exits at once, successfully
    ASSERT_TRUE(opened.wait(10000));
    EXPECT_EQ(opened.first().first().toString(), link);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    qputenv("XDG_RUNTIME_DIR", previous);
}

} // namespace
