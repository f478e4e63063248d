// SceneCommands: the program's window commands with a shortcut, answered by every window without a menu bar.
#pragma once

#include <QList>
#include <QObject>

class AppWindows;
class QAction;
class QWidget;

// Made once by the shell. Main windows carry these commands in their menu bar (MainMenuBar, from
// the one command model); every other window the program activates (settings, About, sheets,
// previews), but application-modal questions, answers "Réglages…" (Ctrl+,), "Fermer la fenêtre"
// (Ctrl+W) and "Quitter" (Ctrl+Q) through the same commands.
class SceneCommands : public QObject
{
    Q_OBJECT
public:
    explicit SceneCommands(AppWindows& windows, QObject* parent = nullptr);

private:
    QList<QAction*> m_actions;
};
