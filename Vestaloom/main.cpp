// The application's entry: hand a second launch to the running instance, else start the shell.
#include "app/AppShell.h"
#include "app/Application.h"
#include "ipc/InstanceChannel.h"
#include "shell/LaunchOptions.h"
#include "shell/PromptService.h"

#include <QApplication>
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
    Application::prepare();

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

    std::unique_ptr<AppShell> shell
        = Application::start(QApplication::arguments(), channel.get(), std::make_unique<DialogPromptService>());
    const int status = QApplication::exec();
    Application::finish(*shell, channel.get());
    return status;
}
