// The launch pass: the widget's snapshot after the reference data, the authorisation only when
// notifications are on.
#include "MainWindowFixture.h"

#include "defaults/UserDefaults.h"
#include "mainwindow/LaunchTasks.h"

#include <QSignalSpy>

TEST_F(MainWindowFixture, TheLaunchPassRefreshesTheSnapshotThenAsksForNotifications)
{
    for (const bool enabled : { true, false }) {
        QStringList calls;
        app.services.screens->refreshWidgetSnapshot = [&calls](AppServices&) { calls << QStringLiteral("snapshot"); };
        app.services.screens->requestNotificationAuthorization
            = [&calls](AppServices&) { calls << QStringLiteral("authorisation"); };
        app.services.defaults->set(QStringLiteral("notificationsEnabled"), enabled);
        m_view.reset();
        QSignalSpy finished(view().tasks(), &LaunchTasks::launchPassFinished);
        ASSERT_TRUE(finished.wait(5000));
        QCoreApplication::processEvents();
        const QStringList expected = enabled
            ? QStringList { QStringLiteral("snapshot"), QStringLiteral("authorisation") }
            : QStringList { QStringLiteral("snapshot") };
        EXPECT_EQ(calls, expected);
    }
}
