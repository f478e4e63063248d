// The reference table screens, each with what its kind adds to the shared frame.
#pragma once

#include "shell/ScreenFactories.h"

class MainWindowState;
class ReferenceTableView;
class QWidget;
struct AppServices;

// The buyer table adds the default-buyer toggle; the warranty table adds through the
// new-warranty picker; the vendor table shows a vendor just saved in the detail column.
ReferenceTableView* makeReferenceTable(
    AppServices& services, ScreenFactories::ReferenceKind kind, MainWindowState* window, QWidget* parent = nullptr);
