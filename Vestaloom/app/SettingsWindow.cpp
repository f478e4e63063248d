/*
 * Fills a top-level window, deleted on close, with the settings content or with a start-up error,
 * and starts the tip listener in the first case alone.
 */
#include "app/SettingsWindow.h"

#include "plans/TipJar.h"
#include "shell/AppServices.h"
#include "shell/AppState.h"
#include "shell/AppStrings.h"
#include "shell/ScreenFactories.h"
#include "shell/StartupErrorView.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("vestaloom.settings.window"));
    setWindowTitle(appText("Réglages"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (services.container && !services.state->startupError()) {
        layout->addWidget(services.screens->makeSettingsContent(services, this));
        m_listening = services.tipJar->listen();
    } else {
        layout->addWidget(new StartupErrorView(StartupErrorView::messageFor(services.state->startupError()), this));
    }
}

SettingsWindow::~SettingsWindow()
{
    // After a start-up error this is still a default-constructed QFuture, already cancelled, so
    // the call changes nothing.
    m_listening.cancel();
}
