/*
 * Takes the program from its process-wide Qt settings to the end of its pending work. prepare()
 * needs an existing QApplication, since it dereferences qApp, and comes before start(), which
 * makes the shell, connects the channel to it and opens the first window. finish() is for after
 * the event loop, while the shell is still alive.
 */
#include "app/Application.h"

#include "app/AppShell.h"
#include "i18n/ApplicationLocale.h"
#include "ipc/InstanceChannel.h"
#include "shell/CommandBus.h"
#include "shell/PromptService.h"
#include "shell/TextLineDeletion.h"

#include <QApplication>
#include <QIcon>

// The resources of a static library are registered by hand, from outside any namespace.
static void initialiseShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace Application
{

void prepare()
{
    ApplicationLocale::adopt();
    ApplicationLocale::translateQt();
    // Must come before the window icon below, whose path lies in these resources.
    initialiseShellResources();
    QApplication::setOrganizationName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationVersion(QStringLiteral(VESTALOOM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vestaloom"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vestaloom/vestaloom.svg")));
    // Closing the last window leaves the program running: launching it again opens a window in it.
    QApplication::setQuitOnLastWindowClosed(false);
    TextLineDeletion::installOn(*qApp);
}

std::unique_ptr<AppShell> start(
    const QStringList& arguments, InstanceChannel* channel, std::unique_ptr<PromptService> prompts)
{
    std::unique_ptr<AppShell> shell = AppShell::launch(arguments, std::move(prompts));
    // Without a listening channel the program runs alone. The receivers are the shell and its
    // command bus, so Qt drops these connections when they are destroyed.
    if (channel && channel->isListening()) {
        QObject::connect(channel, &InstanceChannel::openRequested, shell.get(), &AppShell::openLink);
        QObject::connect(channel, &InstanceChannel::activateRequested, shell.get(), &AppShell::showMainWindow);
        QObject::connect(
            channel, &InstanceChannel::changed, shell->services().commands, &CommandBus::notifyStoreChanged);
    }
    shell->finishLaunching();
    return shell;
}

void finish(AppShell& shell, InstanceChannel* channel)
{
    if (channel)
        channel->close();
    shell.finishPendingWork();
}

} // namespace Application
