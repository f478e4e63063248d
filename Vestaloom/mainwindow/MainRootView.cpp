/*
 * Chooses between the onboarding tour and the main content of a window, and decides when that
 * window checks for a due backup. One stored setting drives the choice: finishing the tour sets
 * it, and the change signal brings showCurrentPage() back to switch pages. The first backup check
 * waits for the first paint, with a timer as fallback; later ones follow a destination choice or a
 * return to the application. The destination sheet is opened or closed again from each of these
 * points, according to the current state.
 */
#include "mainwindow/MainRootView.h"

#include "backup/BackupCoordinator.h"
#include "defaults/UserDefaults.h"
#include "design/DSOnboardingView.h"
#include "design/DSStorageNotice.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "models/MainWindowModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ScreenFactories.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace
{
const QString tourKey = QStringLiteral("tourCompleted");
} // namespace

// The scene key is the window's object name plus a slash ("main" gives "main/"), or empty without
// a window. The last check starts 2000 years before 1970, so until a real check is recorded, the
// hourly test counts one as overdue.
MainRootView::MainRootView(AppServices& services, QMainWindow* window, QWidget* parent)
    : QStackedWidget(parent)
    , m_services(services)
    , m_sceneKey(window ? window->objectName() + u'/' : QString())
    , m_main(new QWidget(this))
    , m_lastBackupCheck(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).addYears(-2000))
{
    setObjectName(MainWindowIds::root);
    m_main->setObjectName(MainWindowIds::mainPage);
    addWidget(m_main);
    auto* layout = new QVBoxLayout(m_main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (services.storageFallbackActive)
        layout->addWidget(new DSStorageFallbackNotice({}, m_main));
    // Follows the stored value, not a button, so a tour finished in another window sharing these
    // defaults switches this one too.
    connect(services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == tourKey)
            showCurrentPage();
    });
    if (services.backups)
        connect(services.backups, &BackupCoordinator::needsDestinationChoiceChanged, this, [this] {
            // The sheet is brought up to date first; once no choice is needed, the backup check
            // runs without waiting for the hourly limit.
            updateDestinationSheet();
            if (!m_services.backups->needsDestinationChoice())
                runBackupCheck();
        });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });
    showCurrentPage();
}

void MainRootView::showCurrentPage()
{
    const bool done = m_services.defaults->boolValue(tourKey).value_or(false);
    // The content is made once, when the tour is done, and then kept. A link that came in earlier
    // is handed over here and cleared, so it is opened only once.
    if (done && !m_content) {
        m_content = new ContentView(m_services, m_sceneKey, m_main);
        m_main->layout()->addWidget(m_content);
        if (!m_pendingLink.isEmpty())
            m_content->model().handleDeepLink(std::exchange(m_pendingLink, QString()));
    }
    // The tour is made the first time it is shown: most launches never show it.
    if (!done && !m_onboarding) {
        // The closing callback only stores the setting; the switch of page comes from the
        // valueChanged connection.
        m_onboarding = new DSOnboardingView(
            DSOnboardingTour::steps(), [this] { return m_services.screens->makeLivretInvitation(m_services, nullptr); },
            [this] { m_services.defaults->set(tourKey, true); }, this);
        m_onboarding->setObjectName(MainWindowIds::onboarding);
        addWidget(m_onboarding);
    }
    setCurrentWidget(done ? m_main : m_onboarding);
    updateDestinationSheet();
}

void MainRootView::openLink(const QString& url)
{
    if (m_content)
        m_content->model().handleDeepLink(url);
    else
        m_pendingLink = url;
}

void MainRootView::updateDestinationSheet()
{
    const bool wanted = m_services.defaults->boolValue(tourKey).value_or(false) && m_services.backups
        && m_services.backups->needsDestinationChoice();
    // A hidden window opens no sheet; showEvent() calls this again once it is visible. The pointer
    // check prevents a second sheet over an open one.
    if (wanted && !m_destinationSheet && isVisible()) {
        m_destinationSheet = m_services.screens->makeBackupDestinationSheet(m_services, this);
        if (m_destinationSheet) {
            m_destinationSheet->setAttribute(Qt::WA_DeleteOnClose);
            // The sheet deletes itself on closing, so the pointer must be cleared here, or a later
            // need for a choice would never open a new one.
            connect(m_destinationSheet, &QObject::destroyed, this, [this] { m_destinationSheet = nullptr; });
            m_destinationSheet->open();
        }
    } else if (!wanted && m_destinationSheet) {
        m_destinationSheet->accept();
    }
}

void MainRootView::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The launch backup reads the whole store on a thread of its own: after the first paint,
        // so that on a small machine it does not share the cores with the window's first pass.
        // A window that never paints (kept hidden by its platform) checks a moment later.
        m_firstCheck = new QTimer(this);
        m_firstCheck->setSingleShot(true);
        connect(m_firstCheck, &QTimer::timeout, this, [this] {
            removeEventFilter(this);
            m_firstCheck->deleteLater();
            // A null timer also tells applicationBecameActive() that the launch's check is no
            // longer pending.
            m_firstCheck = nullptr;
            // A destination chosen meanwhile has had its check.
            if (m_backupChecks == 0)
                runBackupCheck();
        });
        // Whichever comes first triggers the check: this delay or the paint seen by eventFilter().
        m_firstCheck->start(kFirstCheckAtTheLatestMs);
        installEventFilter(this);
    }
    updateDestinationSheet();
}

bool MainRootView::eventFilter(QObject* watched, QEvent* event)
{
    // The rest of the window paints in the same pass; the check comes after it.
    if (watched == this && event->type() == QEvent::Paint && m_firstCheck) {
        removeEventFilter(this);
        // Restarting the same timer with 0 replaces the long delay, so the check still runs once,
        // from the event loop.
        m_firstCheck->start(0);
    }
    return QStackedWidget::eventFilter(watched, event);
}

void MainRootView::runBackupCheck()
{
    // The time is recorded whether or not a backup turns out to be due, and even without a
    // coordinator, so the limit counts checks and not backups.
    m_lastBackupCheck = m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
    ++m_backupChecks;
    if (m_services.backups)
        m_services.backups->snapshotIfDueAtLaunch();
}

void MainRootView::applicationBecameActive()
{
    if (m_firstCheck)
        return; // the launch's check is on its way
    const QDateTime now = m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
    // After a check at 10:00:00, returning at 11:00:00 gives 3600 and does nothing; at 11:00:01 a
    // new check runs. A clock set back gives a negative number and no check.
    if (m_lastBackupCheck.secsTo(now) > 3600)
        runBackupCheck();
}
