#include "MainWindowFixture.h"

#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"

#include "defaults/UserDefaults.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSStorageNotice.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace
{
// Calls `painted` at each paint of the watched widget.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, std::function<void()> painted)
        : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};
} // namespace

TEST_F(MainWindowFixture, OnboardingGatesTheMainPage)
{
    app.services.defaults->set(QStringLiteral("tourCompleted"), false);
    MainRootView root(app.services, nullptr);
    root.show();
    EXPECT_EQ(root.currentWidget()->objectName(), MainWindowIds::onboarding);
    EXPECT_EQ(root.content(), nullptr);
    // The tour is the design system's; skipping it finishes it.
    root.findChild<QPushButton*>(DSPanelIdentifiers::tourSkip)->click();
    EXPECT_EQ(app.services.defaults->boolValue(QStringLiteral("tourCompleted")), true);
    EXPECT_EQ(root.currentWidget()->objectName(), MainWindowIds::mainPage);
    ASSERT_NE(root.content(), nullptr);
    // The default is followed live: turned off elsewhere, the tour comes back.
    app.services.defaults->set(QStringLiteral("tourCompleted"), false);
    EXPECT_EQ(root.currentWidget()->objectName(), MainWindowIds::onboarding);
}

TEST_F(MainWindowFixture, BackupChecksAtShowAndAfterMoreThanAnHour)
{
    QDateTime now = AppServicesFixture::pinnedNow();
    app.services.now = [&now] { return now; };
    MainRootView root(app.services, nullptr);
    EXPECT_EQ(root.backupChecks(), 0);
    // The launch check follows the first paint: the backup's reading never holds it back.
    bool paintedBeforeCheck = false;
    PaintWatch paints(&root, [&] { paintedBeforeCheck = paintedBeforeCheck || root.backupChecks() == 0; });
    root.show();
    // Activated before its first paint, as a window manager may do: the launch's check still waits.
    root.applicationBecameActive();
    EXPECT_EQ(root.backupChecks(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.backupChecks() == 1; }));
    EXPECT_TRUE(paintedBeforeCheck);
    EXPECT_EQ(root.lastBackupCheck(), now);
    now = now.addSecs(3600);
    root.applicationBecameActive();
    EXPECT_EQ(root.backupChecks(), 1);
    now = now.addSecs(1);
    root.applicationBecameActive();
    EXPECT_EQ(root.backupChecks(), 2);
    // A pinned clock never moves: no further check.
    root.applicationBecameActive();
    EXPECT_EQ(root.backupChecks(), 2);
}

// The launch check follows the first choice of a backup folder, not each later change of it.
TEST_F(MainWindowFixture, OnlyTheFirstChoiceOfABackupFolderRunsACheck)
{
    BackupCoordinator backups(*app.services.container, *app.services.defaults);
    ASSERT_TRUE(backups.needsDestinationChoice());
    app.services.backups = &backups;
    {
        MainRootView root(app.services, nullptr);
        root.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return root.backupChecks() == 1; }));
        QTemporaryDir first;
        QTemporaryDir second;
        backups.destination().choose(first.path());
        EXPECT_EQ(root.backupChecks(), 2);
        backups.destination().choose(second.path());
        backups.destination().chooseAppPrivate();
        backups.destination().choose(first.path());
        EXPECT_EQ(root.backupChecks(), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.services.backups = nullptr;
}

TEST_F(MainWindowFixture, TheStorageNoticeShowsOnlyAfterAFallBack)
{
    for (const bool fallback : { false, true }) {
        app.services.storageFallbackActive = fallback;
        MainRootView root(app.services, nullptr);
        const auto* notice = root.findChild<DSStorageFallbackNotice*>();
        EXPECT_EQ(notice != nullptr, fallback);
        if (notice) {
            EXPECT_FALSE(notice->hasAction());
        }
    }
}
