// vestaloom-widget: the desktop widget of the coming warranty deadlines, started with the session.
#include "VestaloomWidgetWindow.h"
#include "files/AppGroupContainer.h"
#include "i18n/ApplicationLocale.h"
#include "plans/WidgetSnapshotStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLocale::adopt();
    ApplicationLocale::translateQt();
    QCoreApplication::setApplicationName(QStringLiteral("vestaloom-widget"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vestaloom-widget"));
    // Closing the window (the session's own close) ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption familyOption(QStringLiteral("family"),
        QStringLiteral("Taille du widget : small, medium ou large (medium par défaut)."), QStringLiteral("famille"),
        QStringLiteral("medium"));
    parser.addOption(familyOption);
    parser.process(app);

    const QString folder = AppGroupContainer::path(WidgetSnapshotStore::appGroupIdentifier()).value_or(QString());
    VestaloomWidgetWindow window(WidgetFamilies::parse(parser.value(familyOption)), VestaloomProvider(), folder);
    // The top right corner of the desktop's free area, clear of its panels.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.right() - window.width() - 24, area.top() + 24);
    }
    window.show();
    return app.exec();
}
