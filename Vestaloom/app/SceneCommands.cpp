#include "app/SceneCommands.h"

#include "models/MenuCommandModel.h"
#include "shell/AppWindows.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QWindow>

SceneCommands::SceneCommands(AppWindows& windows, QObject* parent)
    : QObject(parent)
{
    for (const MenuCommand& c : MenuCommandModel::commands({})) {
        if (c.action != MenuCommand::Action::scene || c.shortcut.isEmpty())
            continue;
        auto* action = new QAction(c.label, this);
        action->setObjectName(QStringLiteral("vestaloom.menu.") + c.key);
        action->setShortcut(c.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setMenuRole(c.role);
        connect(action, &QAction::triggered, this, [&windows, scene = c.scene] { windows.run(scene); });
        m_actions.append(action);
    }

    // A window-modal sheet blocks its window's menu bar: the sheet answers the shortcuts itself, so
    // quitting stays within reach. An application-modal question is answered first.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QWidget* active = QApplication::activeWindow();
        if (active && !qobject_cast<QMainWindow*>(active) && active->windowModality() != Qt::ApplicationModal
            && !m_actions.isEmpty() && !active->actions().contains(m_actions.constFirst()))
            active->addActions(m_actions);
    });
}
