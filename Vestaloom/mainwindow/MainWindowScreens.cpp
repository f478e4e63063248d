/*
 * Sets the shell's root-content factory to a lambda that builds a new MainRootView without a
 * parent.
 */
#include "mainwindow/MainWindowScreens.h"

#include "mainwindow/MainRootView.h"
#include "shell/ScreenFactories.h"

void registerMainWindowScreens(ScreenFactories& factories)
{
    factories.rootContent
        = [](AppServices& services, QMainWindow* window) -> QWidget* { return new MainRootView(services, window); };
}
