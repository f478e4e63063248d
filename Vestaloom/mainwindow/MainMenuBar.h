// The menu bar of a main window, built from the one command model: the screens' commands and the
// program's own window commands (settings, About, closing a window, a main window back, quitting).
#pragma once

class QMainWindow;
struct AppServices;

namespace MainMenuBar
{
// Builds the window's menu bar; enabled, checked and label states follow the window's published
// values at once (a disabled action's shortcut never fires). Ctrl+Delete typed in an editable
// text is the text's own (TextLineDeletion, installed with the application).
void install(QMainWindow* window, AppServices& services);
} // namespace MainMenuBar
