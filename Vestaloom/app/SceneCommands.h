// SceneCommands: the program's own window commands: settings, About, closing a window, a main window back, quitting.
#pragma once

#include <QObject>

class AppWindows;
class QAction;
class QMainWindow;
class QWidget;

// Made once by the shell; every window shares the same actions. In a main window's menu bar:
// "Fermer la fenêtre" (Ctrl+W) and "Quitter" (Ctrl+Q) at the end of "Fichier", "Réglages…"
// (Ctrl+,) at the end of "Édition", "Ouvrir la fenêtre principale" in "Fenêtre", and
// "À propos de Vestaloom" at the end of "Aide" (menus missing from the bar are added before
// "Aide"). Every other window the program activates (settings, About, sheets, previews), but
// application-modal questions, answers the same shortcuts without a menu bar.
class SceneCommands : public QObject
{
    Q_OBJECT
public:
    explicit SceneCommands(AppWindows& windows, QObject* parent = nullptr);

    void addToMenuBar(QMainWindow* window) const;

private:
    void addShortcuts(QWidget* window) const;

    QAction* m_settings;
    QAction* m_about;
    QAction* m_close;
    QAction* m_mainWindow;
    QAction* m_quit;
};
