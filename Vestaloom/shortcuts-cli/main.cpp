// vestaloom-shortcuts: the intents and shortcuts of Vestaloom on the command line.
#include "shortcuts/ApplicationStore.h"
#include "shortcuts/ShortcutsCommandLine.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ApplicationStore::adoptApplicationIdentity();
    const ShortcutsCommandLine::Output output = ShortcutsCommandLine::run(application.arguments().mid(1));
    std::fputs(output.standardOutput.toUtf8().constData(), stdout);
    std::fputs(output.standardError.toUtf8().constData(), stderr);
    return output.status;
}
