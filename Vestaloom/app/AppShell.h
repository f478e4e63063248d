// AppShell: the application's life: its services, its store, its windows, links handed over and quitting.
#pragma once

#include "integrations/DesktopServiceQueues.h"
#include "models/StoreReading.h"
#include "shell/AppServices.h"
#include "shell/AppStore.h"
#include "shell/AppWindows.h"
#include "shell/PromptService.h"
#include "shell/SharedServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

class BackupCoordinator;
class ReviewPrompt;
class ReviewRequestPresenter;
class SceneCommands;
class SettingsWindow;
class UserDefaults;

// Made once by main() (launch()), or by tests over an opening of their own. In order, as the
// application starts: the registered defaults (and the skipped tour under "-ui-testing"); the
// tip jar and the review prompt (none under test); the store (AppStore); then, only with a
// store, the backup coordinator (not under "-ui-testing") and the demonstration household
// under "-demo-data" (a failure is ignored). It owns every service of AppServices.
//
// Windows: several main windows kept in creation order, one settings window, one About window.
// finishLaunching() opens the first main window and brings it forward (under "-ui-testing" at
// 1760 × 1100, 20 points below the top of the screen). Closing the last window does not quit; quitting
// asks first while a sheet is visible or an editor holds unsaved input, and main() then waits
// for a running backup and for pending writes (finishPendingWork()). It owns the background
// work: the desktop services' queues and the store's reader.
class AppShell : public QObject, public AppWindows
{
    Q_OBJECT
public:
    AppShell(const LaunchOptions& launch, AppStore::Opening opening, UserDefaults& defaults,
        std::unique_ptr<PromptService> prompts, QObject* parent = nullptr);
    ~AppShell() override;

    // The shell of this process: launch arguments, standard user defaults, the real store.
    static std::unique_ptr<AppShell> launch(const QStringList& arguments, std::unique_ptr<PromptService> prompts);

    AppServices& services() { return m_services; }

    // The main windows still open, in creation order.
    QList<MainWindow*> mainWindows() const;
    QWidget* settingsWindow() const;
    QWidget* aboutWindow() const;

    void finishLaunching();
    // A "vestaloom:" link from the desktop or a second launch: handed to the main window
    // brought forward, or to a new one.
    void openLink(const QString& url);
    // Waits for a running backup and for writes still running on other threads; readings of the
    // store are called off, not waited for.
    void finishPendingWork();

    MainWindow* openMainWindow() override;
    bool focusMainWindow() override;
    void showMainWindow() override;
    void showSettings() override;
    void showAbout() override;
    void requestQuit() override;

    // What quitting does once confirmed (QApplication::quit); tests put their own.
    void setQuitAction(std::function<void()> quit) { m_quit = std::move(quit); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFromStore();
    // Waits for the store's quick check (once), started now if it has not been; a damaged store
    // becomes the start-up error, as if it had not opened. Whether a usable store remains.
    bool settleStoreCheck();
    // Starts the quick check left to the shell, once; its verdict is settled when given.
    void startStoreCheck();
    void startStoreCheckAfterPaint(QWidget* content);
    MainWindow* bringMainWindowForward();
    void seedDemonstrationData();

    UserDefaults& m_defaults;
    std::unique_ptr<PromptService> m_prompts;
    std::unique_ptr<ModelContainer> m_container;
    std::future<bool> m_storeCheck; // the quick check of the store, until settled
    bool m_storeCheckPending = false; // left to the shell and not started yet
    QPointer<QWidget> m_firstPainted; // the first window's content, until it paints
    static constexpr int kStoreCheckAtTheLatestMs = 3000;
    // The background work of the run, which ends before the store (the readings first, since
    // they queue writes).
    DesktopServiceQueues m_desktopQueues;
    StoreReader m_storeReader;
    AppServices m_services;
    SharedServices m_shared;
    std::unique_ptr<ReviewPrompt> m_reviewPrompt;
    std::unique_ptr<BackupCoordinator> m_backups;
    std::unique_ptr<ReviewRequestPresenter> m_reviewPresenter;
    std::unique_ptr<SceneCommands> m_sceneCommands;

    QList<QPointer<MainWindow>> m_mainWindows;
    int m_mainWindowsMade = 0;
    QPointer<SettingsWindow> m_settings;
    QPointer<QWidget> m_about;
    std::function<void()> m_quit;
};
