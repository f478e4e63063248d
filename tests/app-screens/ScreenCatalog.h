// ScreenCatalog: the screens the screens program renders, one line each.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;
struct AppServices;

// Each screen is registered once, in any .cpp of tests/app-screens, with the size its Part gives
// (an empty size: the widget's own size hint, for windows that size themselves):
//
//   VESTALOOM_SCREEN("about", QSize(), [](AppServices&) -> QWidget* { return new AboutWindow; });
//
// The program (ScreensTest) renders each over the demonstration household at the pinned date
// 15 March 2026, in the light and the dark palette, to build/screens/<name>-light.png and
// <name>-dark.png. The factory receives services over a seeded in-memory store; the widget it
// returns is owned by the program.
namespace ScreenCatalog
{

struct Screen {
    QString name;
    QSize size;
    std::function<QWidget*(AppServices&)> make;
    bool withStore = true; // false: the services have no store (the start-up error)
};

bool add(Screen screen);
const QList<Screen>& all();

} // namespace ScreenCatalog

#define VESTALOOM_SCREEN_CONCAT_(a, b) a##b
#define VESTALOOM_SCREEN_CONCAT(a, b) VESTALOOM_SCREEN_CONCAT_(a, b)
#define VESTALOOM_SCREEN(name, size, factory)                                                                          \
    static const bool VESTALOOM_SCREEN_CONCAT(vestaloomScreen, __COUNTER__)                                            \
        = ScreenCatalog::add(ScreenCatalog::Screen { QStringLiteral(name), size, factory })
