// DefaultRootView: a main window's content until the main window folder registers its root view.
#pragma once

#include <QStackedWidget>

struct AppServices;

// The onboarding gate over an empty main page: a welcome page until "tourCompleted" is true,
// then the main page. Object names "vestaloom.root.onboarding" and "vestaloom.root.main".
class DefaultRootView : public QStackedWidget
{
    Q_OBJECT
public:
    explicit DefaultRootView(AppServices& services, QWidget* parent = nullptr);

private:
    void showCurrentPage();

    AppServices& m_services;
    QWidget* m_onboarding;
    QWidget* m_main;
};
