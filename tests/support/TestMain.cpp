// Test entry point: a widget application object so event loops, timers, images and widgets work.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Every test process keeps its temporary files in a folder of its own, removed when it ends:
    // what a test leaves behind, or a child process it kills, goes with it. The application object
    // goes first, as it is declared after. Others may pass through it, as through the shared
    // temporary folder, but not list it: tests that play another user reach their sockets there.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vestaloom-tests-XXXXXX"));
    if (scratch.isValid()) {
        QFile::setPermissions(scratch.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                | QFileDevice::ExeOther);
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    }
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VestaloomTests"));
    QCoreApplication::setApplicationName(QStringLiteral("VestaloomTests"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
