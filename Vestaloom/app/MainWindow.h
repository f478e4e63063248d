// MainWindow: one window of the group "main": the start-up error, or the root content of the main window.
#pragma once

#include <QMainWindow>

class QStackedWidget;
struct AppServices;

// Made by the shell (AppShell::openMainWindow), several at once; default size 1280 × 780,
// never smaller than 960 × 620. Its central QStackedWidget ("vestaloom.main.stack") holds the
// start-up error view when no store opened, else the root content made through
// ScreenFactories::rootContent (the main window folder's root view). A store error met while the
// root content reads the store shows the start-up error with its text, instead of ending the
// program.
// Either way it carries the menu bar of the main window (MainMenuBar), to which the shell adds
// its window commands.
//
// With a root content, the window counts itself on the command bus while shown (so queued menu
// commands reach it after one turn of the event loop). Closing it asks first ("Une saisie est
// en cours") while one of its editors holds unsaved input or one of its sheets is visible.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // identifier: "main-<n>", its object name (identifiers of main windows begin with "main").
    MainWindow(AppServices& services, const QString& identifier, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppServices& services() const { return m_services; }
    // The root content; nullptr when the window shows the start-up error.
    QWidget* rootContent() const { return m_root; }
    QStackedWidget* stack() const { return m_stack; }

    // Whether closing would lose something: an unsaved editor or a visible sheet of this window.
    bool holdsInput() const;

    // A "vestaloom:" link handed to this window: its page's deep-link handler follows it once the
    // tour is over. A window showing the start-up error has nowhere to go.
    void openLink(const QString& url);

    // The start-up error in place of the root content: the store turned out damaged once the
    // window was made.
    void showStartupError(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setCounted(bool counted);

    AppServices& m_services;
    QStackedWidget* m_stack;
    QWidget* m_root = nullptr;
    bool m_counted = false;
};
