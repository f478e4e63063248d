#include "app/AppShell.h"

#include "app/AboutView.h"
#include "app/AppScreens.h"
#include "app/MainWindow.h"
#include "app/SceneCommands.h"
#include "app/SettingsWindow.h"
#include "backup/BackupCoordinator.h"
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "integrations/SampleDataSeeder.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "plans/ReviewPrompt.h"
#include "plans/ReviewRequestPresenter.h"
#include "shell/AppDefaults.h"
#include "shell/AppState.h"
#include "shell/CommandBus.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "shell/QuitConfirmation.h"
#include "shell/ScreenFactories.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <utility>

AppShell::AppShell(const LaunchOptions& launch, AppStore::Opening opening, UserDefaults& defaults,
    std::unique_ptr<PromptService> prompts, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_prompts(std::move(prompts))
    , m_container(std::move(opening.container))
    , m_storeCheck(std::move(opening.integrity))
    , m_shared(m_services, m_container.get(), defaults, *m_prompts)
    , m_sceneCommands(std::make_unique<SceneCommands>(*this))
{
    AppDefaults::registerDefaults(m_defaults);
    if (launch.uiTesting)
        AppDefaults::skipTourForUITesting(m_defaults);

    if (!ReviewPrompt::runsUnderTest(launch.uiTesting, QProcessEnvironment::systemEnvironment()))
        m_reviewPrompt = std::make_unique<ReviewPrompt>(m_defaults);

    m_services.now = [] { return VestaloomClock::now(); };
    m_services.calendar = Calendar::current();
    m_services.reviewPrompt = m_reviewPrompt.get();
    m_services.windows = this;
    m_services.launch = launch;
    m_services.storageFallbackActive = opening.fallbackActive;
    m_services.storageFallbackReason = opening.fallbackReason;
    m_services.state->setStartupError(opening.error);

    if (m_container) {
        if (!launch.uiTesting) {
            m_backups = std::make_unique<BackupCoordinator>(*m_container, m_defaults);
            m_services.backups = m_backups.get();
        }
        // A check left to the shell starts once the first window has painted (nothing writes
        // before); from then until its verdict, writes to the store wait for it.
        m_storeCheckPending = !launch.uiTesting && !m_storeCheck.valid();
        if (launch.demoData && settleStoreCheck())
            seedDemonstrationData();
        // The command-line shortcuts write the same store: take their commits in when they say so,
        // and whenever the application becomes active (a notice may have been missed).
        connect(m_services.commands, &CommandBus::storeChangedElsewhere, this, [this] { refreshFromStore(); });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshFromStore();
        });
    }
    if (m_reviewPrompt)
        m_reviewPresenter = std::make_unique<ReviewRequestPresenter>(*m_reviewPrompt);

    registerAppScreens(*m_services.screens);
    if (const QStringList missing = m_services.screens->unregistered(); !missing.isEmpty())
        qFatal("Screens not registered: %s", qPrintable(missing.join(QStringLiteral(", "))));
    m_services.commands->setFocusMainWindow([this] { return focusMainWindow(); });
    m_services.commands->setOpenMainWindow([this] { openMainWindow(); });
}

void AppShell::refreshFromStore()
{
    if (!m_services.container || m_services.state->startupError())
        return; // found damaged: left as it is
    try {
        m_container->refreshFromStore();
    } catch (const std::exception& error) {
        // The next save reports the store's state to the user; a failed refresh only delays the news.
        qWarning("Refresh from the store failed: %s", error.what());
    }
}

void AppShell::startStoreCheck()
{
    if (!std::exchange(m_storeCheckPending, false))
        return;
    // The verdict reaches the windows as soon as it is given, through the state's error.
    m_storeCheck = AppStore::startCheck(*m_container, [this] {
        QMetaObject::invokeMethod(
            this, [this] { settleStoreCheck(); }, Qt::QueuedConnection);
    });
}

void AppShell::startStoreCheckAfterPaint(QWidget* content)
{
    content->installEventFilter(this);
    m_firstPainted = content;
    // A window its platform keeps from painting has its check a moment later.
    QTimer::singleShot(kStoreCheckAtTheLatestMs, this, &AppShell::startStoreCheck);
}

bool AppShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_firstPainted && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        m_firstPainted = nullptr;
        // After the rest of the window's first pass.
        QTimer::singleShot(0, this, &AppShell::startStoreCheck);
    }
    return QObject::eventFilter(watched, event);
}

bool AppShell::settleStoreCheck()
{
    startStoreCheck();
    const bool failedCheck = AppStore::foundDamaged(m_storeCheck);
    // The services keep pointing at the store: the state's error withdraws it, and every window
    // replaces its content (the only caller of the backups and the store) with that error.
    if (m_services.container && !m_services.state->startupError() && (failedCheck || m_services.container->isDamaged()))
        m_services.state->setStartupError(AppStore::damagedStoreText());
    return m_services.container && !m_services.state->startupError();
}

AppShell::~AppShell()
{
    // A check announced gives its verdict before the shell goes: the backups and any last write
    // wait for it, and its notice must not outlive the shell.
    settleStoreCheck();
    for (const QPointer<MainWindow>& window : std::as_const(m_mainWindows))
        delete window.data();
    delete m_settings.data();
    delete m_about.data();
    // Readings on the shared pool hold the store the shell owns: they end before it goes.
    QThreadPool::globalInstance()->waitForDone();
}

std::unique_ptr<AppShell> AppShell::launch(const QStringList& arguments, std::unique_ptr<PromptService> prompts)
{
    const LaunchOptions launch = LaunchOptions::fromArguments(arguments);
    UserDefaults& defaults = UserDefaults::standard();
    // The registered defaults must be in place before the store reads "cloudKitSyncEnabled".
    AppDefaults::registerDefaults(defaults);
    AppStore::Request request = AppStore::requestForLaunch(launch.uiTesting);
    request.checkLater = true;
    AppStore::Opening opening = AppStore::open(request);
    return std::make_unique<AppShell>(launch, std::move(opening), defaults, std::move(prompts));
}

QList<MainWindow*> AppShell::mainWindows() const
{
    QList<MainWindow*> windows;
    for (const QPointer<MainWindow>& window : m_mainWindows) {
        if (window)
            windows.append(window);
    }
    return windows;
}

QWidget* AppShell::settingsWindow() const
{
    return m_settings;
}

QWidget* AppShell::aboutWindow() const
{
    return m_about;
}

void AppShell::finishLaunching()
{
    MainWindow* first = openMainWindow();
    if (m_services.launch.uiTesting) {
        QScreen* screen = first->screen() ? first->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect visible = screen->availableGeometry();
            first->setGeometry(visible.center().x() - 880, visible.top() + 20, 1760, 1100);
        }
    }
    first->raise();
    first->activateWindow();
    if (!m_services.launch.openUrl.isEmpty())
        openLink(m_services.launch.openUrl);
}

MainWindow* AppShell::openMainWindow()
{
    m_mainWindows.removeAll(nullptr);
    auto* window = new MainWindow(m_services, QStringLiteral("main-%1").arg(++m_mainWindowsMade));
    // The first window paints before the check starts (its verdict then replaces the content of
    // every window by the error of a damaged store); a later one waits for the verdict.
    if (m_storeCheckPending && m_mainWindows.isEmpty() && window->rootContent())
        startStoreCheckAfterPaint(window->rootContent());
    else
        settleStoreCheck();
    m_mainWindows.append(window);
    window->show();
    m_services.focus->follow(window);
    return window;
}

bool AppShell::focusMainWindow()
{
    return bringMainWindowForward() != nullptr;
}

MainWindow* AppShell::bringMainWindowForward()
{
    const QList<MainWindow*> windows = mainWindows();
    MainWindow* chosen = nullptr;
    for (MainWindow* window : windows) {
        if (window->isActiveWindow()) {
            chosen = window;
            break;
        }
    }
    for (MainWindow* window : windows) {
        if (!chosen && window->isVisible() && !window->isMinimized())
            chosen = window;
    }
    for (MainWindow* window : windows) {
        if (!chosen && window->isMinimized())
            chosen = window;
    }
    if (!chosen)
        return nullptr;
    if (chosen->isMinimized())
        chosen->showNormal();
    chosen->raise();
    chosen->activateWindow();
    m_services.focus->follow(chosen);
    return chosen;
}

void AppShell::showMainWindow()
{
    if (!focusMainWindow())
        openMainWindow();
}

void AppShell::showSettings()
{
    if (!m_settings)
        m_settings = new SettingsWindow(m_services);
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void AppShell::showAbout()
{
    if (!m_about)
        m_about = new AboutWindow();
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void AppShell::requestQuit()
{
    if (QuitConfirmation::inputInProgress(m_services)
        && !QuitConfirmation::ask(m_services, QApplication::activeWindow()))
        return;
    m_services.state->confirmQuit();
    // A sheet waiting for its choice refuses to close, and Qt calls off a quit that a window refuses.
    while (QPointer<QDialog> sheet = qobject_cast<QDialog*>(QuitConfirmation::visibleSheet())) {
        sheet->done(QDialog::Rejected);
        if (sheet && sheet->isVisible())
            break;
    }
    QApplication::closeAllWindows();
    if (m_quit)
        m_quit();
    else
        QApplication::quit();
}

void AppShell::openLink(const QString& url)
{
    MainWindow* target = bringMainWindowForward();
    if (!target)
        target = openMainWindow();
    target->openLink(url);
}

void AppShell::finishPendingWork()
{
    startStoreCheck();
    if (m_backups && m_backups->isWorking()) {
        QEventLoop loop;
        connect(m_backups.get(), &BackupCoordinator::isWorkingChanged, &loop, [this, &loop] {
            if (!m_backups->isWorking())
                loop.quit();
        });
        loop.exec();
    }
    m_storeReader.cancel();
    m_desktopQueues.drain();
    QThreadPool::globalInstance()->waitForDone();
}

void AppShell::seedDemonstrationData()
{
    try {
        SampleDataSeeder::seed(*m_services.context, m_services.now(), m_services.calendar, m_defaults,
            SampleDataSeeder::demonstrationReceipt());
    } catch (const std::exception&) {
        // A failed seeding leaves the store as it was; start-up goes on.
    }
}
