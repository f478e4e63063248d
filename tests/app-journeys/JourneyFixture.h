// JourneyFixture: the whole program, started the way main() starts it, over a real store in a throw-away home.
#pragma once

#include "support/app/ScriptedPrompts.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class AppShell;
class ContentView;
class QAbstractItemView;
class QModelIndex;
class InstanceChannel;
class MainWindow;
class QAbstractItemView;
class QAction;
class QWidget;
class UserDefaults;

// Before launch(), the home exists: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_STATE_HOME, XDG_RUNTIME_DIR and TMPDIR point into it, and the user defaults live there.
// They say the household has been here before: the tour is done and backups go to the
// program's own folder (a test removes either to see a first launch). launch() then runs
// Application::start with scripted prompts; quitting is counted instead of ending the process.
// Everything goes with the fixture, home included.
//
//   launch();
//   prompts().answerNextFile(home() + "/Sauvegardes");
//   press(mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
//   QWidget* settings = window("vestaloom.settings.window");
class JourneyFixture : public ::testing::Test
{
protected:
    JourneyFixture();
    ~JourneyFixture() override;

    // The program's arguments after its name; a channel listening for later launches, as main()
    // has one.
    AppShell& launch(const QStringList& arguments = {}, InstanceChannel* channel = nullptr);
    AppShell& shell() const { return *m_shell; }
    ScriptedPrompts& prompts() const { return *m_prompts; }
    UserDefaults& defaults() const { return *m_defaults; }
    QString home() const { return m_home.path(); }
    int quits() const { return m_quits; }

    // The first main window still open (null when none is).
    MainWindow* mainWindow() const;
    // A visible top-level window by object name (null when none shows).
    static QWidget* window(const QString& objectName);
    // The action of that French text in the window's menu bar, in any menu or submenu.
    static QAction* menuAction(QWidget* window, const QString& text);
    // Waits for the condition, long enough for a machine busy with other suites; whether it held.
    static bool waitFor(const std::function<bool()>& condition);
    // The first row of the view whose text is `text`, once it shows (invalid when it never does).
    // The content page of the first main window (null before the window has one).
    ContentView* page() const;
    // A click on that row of the view, scrolled into sight first.
    static void click(QAbstractItemView* view, const QModelIndex& index);
    static QModelIndex rowTitled(const QAbstractItemView* view, const QString& text);
    // Makes the window the active one and types the shortcut into it; false when it could not
    // become active.
    static bool press(QWidget* window, const QKeySequence& shortcut);

private:
    QTemporaryDir m_home;
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_environment; // as it was
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<AppShell> m_shell;
    ScriptedPrompts* m_prompts = nullptr;
    int m_quits = 0;
};
