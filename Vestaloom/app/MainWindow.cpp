/*
 * Shows either the root content or a start-up error in one stack, and tells the command bus when a
 * usable window appears or goes. A null m_root means the error is showing, and the show, link and
 * error paths all test it. The move from root to error goes one way: nothing here makes a root
 * again.
 */
#include "app/MainWindow.h"

#include "mainwindow/MainMenuBar.h"
#include "mainwindow/MainRootView.h"
#include "persistence/ModelContainer.h"
#include "shell/AppServices.h"
#include "shell/AppState.h"
#include "shell/AppStore.h"
#include "shell/CommandBus.h"
#include "shell/ErrorText.h"
#include "shell/QuitConfirmation.h"
#include "shell/ScreenFactories.h"
#include "shell/StartupErrorView.h"
#include "shell/UnsavedInputRegistry.h"

#include <QCloseEvent>
#include <QStackedWidget>

MainWindow::MainWindow(AppServices& services, const QString& identifier, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(identifier);
    setWindowTitle(QStringLiteral("Vestaloom"));
    // An accepted close deletes the window, so whoever keeps a pointer to it needs a guarded one,
    // such as the shell's QPointer list.
    setAttribute(Qt::WA_DeleteOnClose);
    m_stack->setObjectName(QStringLiteral("vestaloom.main.stack"));
    setCentralWidget(m_stack);
    if (services.container && !services.state->startupError()) {
        try {
            // If this throws, m_root stays null and the handler below only has to add the error
            // page.
            m_root = services.screens->makeRootContent(services, this);
            m_stack->addWidget(m_root);
        } catch (const std::exception& error) {
            // Damage the quick check has not reported yet, met by the first reads.
            showStartupError(services.container->isDamaged() ? AppStore::damagedStoreText() : errorText(error));
        }
    } else {
        m_stack->addWidget(new StartupErrorView(StartupErrorView::messageFor(services.state->startupError()), m_stack));
    }
    // The store's check may find it damaged once the window is made: the error takes the root's place.
    connect(services.state, &AppState::startupErrorChanged, this, [this](const QString& error) {
        // A window already showing an error keeps its first message.
        if (m_root)
            showStartupError(StartupErrorView::messageFor(error));
    });
    MainMenuBar::install(this, services);
    setMinimumSize(960, 620);
    resize(1280, 780);
}

MainWindow::~MainWindow()
{
    // By the time the base destructor hides the window, the hideEvent() override is no longer
    // reached, so the count is given back here.
    setCounted(false);
}

void MainWindow::showStartupError(const QString& message)
{
    if (m_root) {
        // The window leaves the count while its root still exists; clearing m_root then keeps a
        // later showEvent() from counting it again.
        setCounted(false);
        delete m_root;
        m_root = nullptr;
    }
    auto* view = new StartupErrorView(message, m_stack);
    m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

void MainWindow::openLink(const QString& url)
{
    if (auto* root = qobject_cast<MainRootView*>(m_root))
        root->openLink(url);
}

bool MainWindow::holdsInput() const
{
    return m_services.unsavedInput->hasUnsavedInput(this) || QuitConfirmation::visibleSheet(this);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    setCounted(m_root != nullptr);
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimised windows are still open; only a real hide takes the window off the count.
    if (!isMinimized())
        setCounted(false);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The order matters: once quitting is confirmed, no window asks again, and the question comes
    // up only when there is input to lose.
    if (!m_services.state->quitConfirmed() && holdsInput() && !QuitConfirmation::ask(m_services, this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::setCounted(bool counted)
{
    // Show and hide events may repeat: a window shown, minimised and restored gets two show events
    // but is announced once.
    if (counted == m_counted)
        return;
    m_counted = counted;
    if (counted)
        m_services.commands->mainWindowAppeared();
    else
        m_services.commands->mainWindowDisappeared();
}
