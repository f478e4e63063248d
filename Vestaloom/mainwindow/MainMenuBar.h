// The menu bar of a main window, built from the one command model.
#pragma once

class QMainWindow;
struct AppServices;

namespace MainMenuBar
{
// Builds the window's menu bar; enabled, checked and label states follow the window's published
// values at once (a disabled action's shortcut never fires). Ctrl+Delete typed in an editable
// text deletes to the beginning of its line and no record.
void install(QMainWindow* window, AppServices& services);
} // namespace MainMenuBar
