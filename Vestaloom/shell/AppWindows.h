// AppWindows: what screens and the menu bar may ask of the application's windows.
#pragma once

class MainWindow;
class QWidget;

// The program's own window commands, in the menu bar of every main window; settings, closing a
// window and quitting also answer their shortcuts in every other window.
enum class SceneCommand { showSettings, showAbout, closeActiveWindow, showMainWindow, quit };

// Implemented by the shell (AppShell); reached through AppServices::windows. Main thread only.
class AppWindows
{
public:
    virtual ~AppWindows() = default;

    // A new window of the group "main", shown.
    virtual MainWindow* openMainWindow() = 0;
    // Brings an existing main window forward: the active one, else the first visible, else the
    // first minimised (restored). False when there is none to bring forward.
    virtual bool focusMainWindow() = 0;
    // "Ouvrir la fenêtre principale": focusMainWindow(), else openMainWindow().
    virtual void showMainWindow() = 0;
    virtual void showSettings() = 0; // the one settings window
    virtual void showAbout() = 0; // the one About window
    // Quits, after asking while a sheet is visible or an editor holds unsaved input.
    virtual void requestQuit() = 0;

    // Closing a window closes the active one, whichever it is.
    void run(SceneCommand command);
};
