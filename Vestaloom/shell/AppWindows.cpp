/*
 * Maps each menu command to the virtual method the shell implements, except closing, which acts
 * directly on Qt's active window.
 */
#include "shell/AppWindows.h"

#include <QApplication>
#include <QWidget>

void AppWindows::run(SceneCommand command)
{
    switch (command) {
    case SceneCommand::showSettings:
        showSettings();
        break;
    case SceneCommand::showAbout:
        showAbout();
        break;
    case SceneCommand::closeActiveWindow:
        // Without an active window the command does nothing.
        if (QWidget* active = QApplication::activeWindow())
            active->close();
        break;
    case SceneCommand::showMainWindow:
        showMainWindow();
        break;
    case SceneCommand::quit:
        requestQuit();
        break;
    }
}
