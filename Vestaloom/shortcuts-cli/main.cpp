// vestaloom-shortcuts: the intents and shortcuts of Vestaloom on the command line.
#include "i18n/ApplicationLocale.h"
#include "shortcuts/ApplicationStore.h"
#include "shortcuts/ProcessExit.h"
#include "shortcuts/ShortcutsCommandLine.h"

#include <QCoreApplication>
#include <cstdio>
#include <syslog.h>

namespace
{
// Standard error carries the French error texts a user or a script reads; the log's detail
// (SQLite's own text and SQL among it) goes to the system log.
void toSystemLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    int priority = LOG_CRIT;
    switch (type) {
    case QtDebugMsg:
        priority = LOG_DEBUG;
        break;
    case QtInfoMsg:
        priority = LOG_INFO;
        break;
    case QtWarningMsg:
        priority = LOG_WARNING;
        break;
    case QtCriticalMsg:
        priority = LOG_ERR;
        break;
    case QtFatalMsg:
        break;
    }
    syslog(priority, "%s: %s", context.category ? context.category : "default", qUtf8Printable(message));
}
} // namespace

int main(int argc, char** argv)
{
    openlog("vestaloom-shortcuts", LOG_PID, LOG_USER);
    qInstallMessageHandler(toSystemLog);
    QCoreApplication application(argc, argv);
    ApplicationLocale::adopt();
    ApplicationStore::adoptApplicationIdentity();
    ProcessExit::keepUntilExit();
    const ShortcutsCommandLine::Output output = ShortcutsCommandLine::run(application.arguments().mid(1));
    std::fputs(output.standardOutput.toUtf8().constData(), stdout);
    std::fputs(output.standardError.toUtf8().constData(), stderr);
    ProcessExit::end(output.status);
    return output.status;
}
