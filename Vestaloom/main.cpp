// The application's entry: hand a second launch to the running instance, else start the shell.
#include "app/AppShell.h"
#include "i18n/ApplicationLocale.h"
#include "ipc/InstanceChannel.h"
#include "shell/CommandBus.h"
#include "shell/LaunchOptions.h"

#include <QApplication>
#include <QIcon>
#include <memory>

namespace
{

bool handOver(const LaunchOptions& launch)
{
    return launch.openUrl.isEmpty() ? InstanceChannel::sendActivate() : InstanceChannel::sendOpen(launch.openUrl);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLocale::adopt();
    ApplicationLocale::translateQt();
    Q_INIT_RESOURCE(shell);
    QApplication::setOrganizationName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationVersion(QStringLiteral(VESTALOOM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vestaloom"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vestaloom/vestaloom.svg")));

    const LaunchOptions launch = LaunchOptions::fromArguments(QApplication::arguments());
    std::unique_ptr<InstanceChannel> channel;
    if (!launch.uiTesting) {
        if (handOver(launch))
            return 0;
        channel = std::make_unique<InstanceChannel>();
        // Another instance may have started between the two steps: hand over to it instead.
        if (!channel->listen() && handOver(launch))
            return 0;
    }

    std::unique_ptr<AppShell> shell = AppShell::launch(QApplication::arguments());
    if (channel && channel->isListening()) {
        QObject::connect(channel.get(), &InstanceChannel::openRequested, shell.get(), &AppShell::openLink);
        QObject::connect(channel.get(), &InstanceChannel::activateRequested, shell.get(), &AppShell::showMainWindow);
        QObject::connect(
            channel.get(), &InstanceChannel::changed, shell->services().commands, &CommandBus::notifyStoreChanged);
    }
    shell->finishLaunching();
    const int status = QApplication::exec();
    shell->finishPendingWork();
    return status;
}
