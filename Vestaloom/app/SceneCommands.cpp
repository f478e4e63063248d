#include "app/SceneCommands.h"

#include "shell/AppStrings.h"
#include "shell/AppWindows.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace
{
QAction* makeAction(QObject* parent, const char* key, const char* label, const QKeySequence& shortcut,
    QAction::MenuRole role, std::function<void()> run)
{
    auto* action = new QAction(appText(label), parent);
    action->setObjectName(QStringLiteral("vestaloom.menu.") + QString::fromLatin1(key));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setMenuRole(role);
    QObject::connect(action, &QAction::triggered, parent, std::move(run));
    return action;
}

// The bar's menu of that title; a new one before "Aide" when the bar has none.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    QAction* help = nullptr;
    for (QAction* entry : bar->actions()) {
        if (entry->menu() && entry->text() == title)
            return entry->menu();
        if (entry->menu() && entry->text() == appText("Aide"))
            help = entry;
    }
    auto* menu = new QMenu(title, bar);
    help ? bar->insertMenu(help, menu) : bar->addMenu(menu);
    return menu;
}

void append(QMenu* menu, QAction* action)
{
    if (!menu->isEmpty() && !menu->actions().constLast()->isSeparator())
        menu->addSeparator();
    menu->addAction(action);
}
} // namespace

SceneCommands::SceneCommands(AppWindows& windows, QObject* parent)
    : QObject(parent)
{
    m_settings = makeAction(this, "settings", "Réglages…", QKeySequence(Qt::CTRL | Qt::Key_Comma),
        QAction::PreferencesRole, [&windows] { windows.showSettings(); });
    m_about = makeAction(
        this, "about", "À propos de Vestaloom", {}, QAction::AboutRole, [&windows] { windows.showAbout(); });
    m_close = makeAction(
        this, "close-window", "Fermer la fenêtre", QKeySequence(Qt::CTRL | Qt::Key_W), QAction::NoRole, [] {
            if (QWidget* active = QApplication::activeWindow())
                active->close();
        });
    m_mainWindow = makeAction(this, "main-window", "Ouvrir la fenêtre principale", {}, QAction::NoRole,
        [&windows] { windows.showMainWindow(); });
    m_quit = makeAction(this, "quit", "Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole,
        [&windows] { windows.requestQuit(); });

    // A window-modal sheet blocks its window's menu bar: the sheet answers the shortcuts itself, so
    // quitting stays within reach. An application-modal question is answered first.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QWidget* active = QApplication::activeWindow();
        if (active && !qobject_cast<QMainWindow*>(active) && active->windowModality() != Qt::ApplicationModal
            && !active->actions().contains(m_quit))
            addShortcuts(active);
    });
}

void SceneCommands::addToMenuBar(QMainWindow* window) const
{
    QMenuBar* bar = window->menuBar();
    QMenu* file = menuTitled(bar, appText("Fichier"));
    append(file, m_close);
    file->addAction(m_quit);
    append(menuTitled(bar, appText("Édition")), m_settings);
    menuTitled(bar, appText("Fenêtre"))->addAction(m_mainWindow);
    append(menuTitled(bar, appText("Aide")), m_about);
}

void SceneCommands::addShortcuts(QWidget* window) const
{
    window->addActions({ m_settings, m_close, m_quit });
}
