// vestaloom-agent: delivers the reminders and answers the desktop's search while the application is closed.
#include "i18n/ApplicationLocale.h"
#include "integrations/DesktopSearchProvider.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationDeliverer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ApplicationLocale::adopt();
    ApplicationLocale::translateQt();
    // The application's names, so that the data folder is the application's own.
    QCoreApplication::setOrganizationName(QStringLiteral(VESTALOOM_ORGANIZATION_NAME));
    QCoreApplication::setApplicationName(QStringLiteral(VESTALOOM_APPLICATION_NAME));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Rappels et recherche de Vestaloom"));
    parser.addHelpOption();
    const QCommandLineOption dataFolder(
        QStringLiteral("data-folder"), QStringLiteral("Dossier de données"), QStringLiteral("dossier"));
    parser.addOption(dataFolder);
    parser.process(app);
    if (parser.isSet(dataFolder))
        DesktopServiceFiles::overrideDataFolder(QDir(parser.value(dataFolder)).absolutePath());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("vestaloom-agent: no session bus");
        return 1;
    }
    // The agent belongs to its session: when the session's bus goes away, so does the agent.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
        QStringLiteral("Disconnected"), &app, SLOT(quit()));
    // One deliverer per session: a second agent leaves at once.
    if (bus.interface()
            ->registerService(DesktopServiceFiles::agentBusName(), QDBusConnectionInterface::DontQueueService,
                QDBusConnectionInterface::DontAllowReplacement)
            .value()
        != QDBusConnectionInterface::ServiceRegistered)
        return 0;

    const QString folder = DesktopServiceFiles::dataFolder();
    DesktopSearchProvider::registerDBusTypes();
    DesktopSearchProvider provider(QDir(folder).filePath(DesktopSearchIndex::fileName()));
    bus.registerObject(DesktopServiceFiles::searchProviderObjectPath(), &provider, QDBusConnection::ExportAllSlots);

    NotificationDeliverer deliverer(folder, bus);
    deliverer.start();
    return app.exec();
}
