// Links followed as a user follows them: a second launch of the real program with a link moves
// the running program's window to the link's list or item.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "defaults/UserDefaults.h"
#include "design/DSPanelIdentifiers.h"
#include "integrations/DesktopServiceFiles.h"
#include "ipc/InstanceChannel.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

namespace
{

// The running program in this process, started as main() starts it, over a store of three items
// in the fixture's home; the second launch is the real program in that home.
class LinkJourneysTest : public JourneyFixture
{
protected:
    void SetUp() override
    {
        defaults().set(QStringLiteral("tourCompleted"), tourCompleted());
        // The program's names first, so the store is seeded in the folder the program reads.
        Application::prepare();
        {
            auto store = VestaloomDataStore::makeContainer(
                false, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
            ModelContext* context = store->mainContext();
            const auto add = [&](const QString& title, LifecycleStatus lifecycle) {
                auto* item = context->create<VestaloomSchemaV5::WarrantyItem>();
                item->setTitle(title);
                item->setPurchaseDate(QDateTime::currentDateTimeUtc().addMonths(-3));
                item->setWarrantyDurationMonths(24);
                item->setLifecycle(lifecycle);
                return item->id();
            };
            washer = add(QStringLiteral("Lave-linge"), LifecycleStatus::active);
            add(QStringLiteral("Four"), LifecycleStatus::active);
            soldBike = add(QStringLiteral("Vélo vendu"), LifecycleStatus::sold);
            context->save();
        }

        // As main() does: listen for later launches, then start the program over the store.
        ASSERT_TRUE(channel.listen());
        launch({}, &channel);
    }

    // Whether the household has been through the onboarding tour.
    virtual bool tourCompleted() const { return true; }

    // `vestaloom <link>` from another terminal: it hands the link over and ends at once.
    void launchAgainWith(const QString& link)
    {
        QProcess second; // in the fixture's home, which this process's environment names
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(VESTALOOM_APP_PATH), { link });
        // The running instance answers the hand-over from its event loop.
        ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    }

    QString listTitle() const { return page()->findChild<QLabel*>(MainWindowIds::itemListTitle)->text(); }
    QString selectedRow() const { return page()->itemListColumn()->list()->currentIndex().data().toString(); }
    static QString itemLink(const QUuid& id)
    {
        return QStringLiteral("vestaloom://item/") + id.toString(QUuid::WithoutBraces).toUpper();
    }

    InstanceChannel channel;
    QUuid washer;
    QUuid soldBike;
};

TEST_F(LinkJourneysTest, ASecondLaunchWithALinkMovesTheOpenWindow)
{
    ASSERT_NE(page(), nullptr);
    const MainWindowState& state = page()->model().state();
    struct Case {
        const char* name;
        QString link;
        QString title; // the list's title the user sees
        std::optional<QUuid> selected;
        QString row; // the highlighted row
    };
    const QList<Case> cases {
        { "an item", itemLink(washer), QStringLiteral("Tous les matériels"), washer, QStringLiteral("Lave-linge") },
        { "the list expiring soon", QStringLiteral("vestaloom://expiring"), QStringLiteral("Expire bientôt"),
            std::nullopt, QString() },
        // Out of the park, an item is listed under "Sortis du parc" only: it is shown there.
        { "a sold item", itemLink(soldBike), QStringLiteral("Sortis du parc"), soldBike, QStringLiteral("Vélo vendu") },
        { "an item that no longer exists", itemLink(QUuid::createUuid()), QStringLiteral("Expire bientôt"),
            std::nullopt, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchAgainWith(c.link);
        // The second launch may end before this instance has read the link: wait for all it moves.
        EXPECT_TRUE(waitFor([&] {
            return listTitle() == c.title && state.selectedItem() == c.selected && selectedRow() == c.row;
        })) << listTitle().toStdString();
        EXPECT_EQ(state.selectedItem(), c.selected);
        EXPECT_EQ(selectedRow(), c.row);
        EXPECT_EQ(shell().mainWindows().size(), 1);
    }
}

// After "Quitter", the program may still be writing the desktop services' files for a while: a
// launch or a link during that wait must not be handed to it, since it shows no window any more.
// It starts a program of its own, which shows the window (and follows the link).
TEST_F(LinkJourneysTest, ALaunchWhileTheQuittingProgramFinishesItsWorkStartsAProgramOfItsOwn)
{
    // A write that lasts until the second launch has been seen through.
    QSemaphore writing;
    QSemaphore seenThrough;
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [&] {
        writing.release();
        seenThrough.acquire();
    });
    ASSERT_TRUE(writing.tryAcquire(1, 20000));
    QAction* quit = menuAction(mainWindow(), QStringLiteral("Quitter"));
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    ASSERT_EQ(quits(), 1);

    // The second launch, on a thread of its own: this one is about to wait for the write.
    const QString link = itemLink(washer);
    const QString socket = InstanceChannel::socketPath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::atomic<bool> stoppedListening = false;
    std::atomic<bool> tookOver = false;
    QString outcome;
    std::thread launcher([&] {
        // Launched once the quitting program no longer listens, as a user would a moment later.
        for (int i = 0; i < 2000 && !stoppedListening; ++i) {
            stoppedListening = !QFileInfo::exists(socket);
            if (!stoppedListening)
                QThread::msleep(10);
        }
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(VESTALOOM_APP_PATH), { link });
        // Its own program listens in turn: later launches reach it.
        for (int i = 0; i < 2000 && !tookOver; ++i) {
            if (second.waitForFinished(10))
                break;
            tookOver = QFileInfo::exists(socket) && InstanceChannel::sendActivate(QString(), 200);
        }
        outcome = second.state() == QProcess::Running ? QStringLiteral("running")
                                                      : QStringLiteral("ended with %1: %2")
                                                            .arg(second.exitCode())
                                                            .arg(QString::fromUtf8(second.readAllStandardError()));
        second.terminate();
        second.waitForFinished(10000);
        seenThrough.release();
    });

    Application::finish(shell(), &channel);
    launcher.join();
    EXPECT_TRUE(stoppedListening) << "the quitting program still listened while it finished its work";
    EXPECT_TRUE(tookOver) << outcome.toStdString();
    EXPECT_EQ(outcome, QStringLiteral("running"));
}

class LinkDuringTheTourTest : public LinkJourneysTest
{
protected:
    bool tourCompleted() const override { return false; }
};

// The window has no list while the tour is shown: the link waits for the end of the tour.
TEST_F(LinkDuringTheTourTest, ALinkHandedOverDuringTheTourIsFollowedOnceItEnds)
{
    ASSERT_EQ(page(), nullptr);
    launchAgainWith(QStringLiteral("vestaloom://expiring"));
    auto* skip = shell().mainWindows().first()->findChild<QAbstractButton*>(DSPanelIdentifiers::tourSkip);
    ASSERT_NE(skip, nullptr);
    QTest::mouseClick(skip, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return listTitle() == QStringLiteral("Expire bientôt"); })) << listTitle().toStdString();
}

} // namespace
