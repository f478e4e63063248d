/*
 * Reads the argument list once into plain values: two exact flags, an optional reference date and
 * the first link.
 */
#include "shell/LaunchOptions.h"

#include "base/VestaloomClock.h"

LaunchOptions LaunchOptions::fromArguments(const QStringList& arguments)
{
    LaunchOptions options;
    options.uiTesting = arguments.contains(uiTestingArgument);
    options.demoData = arguments.contains(demoDataArgument);
    options.referenceDate = VestaloomClock::referenceDate(arguments, Calendar::current());
    // The first element is skipped, being by convention the program's own name.
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("vestaloom:"), Qt::CaseInsensitive)) {
            options.openUrl = argument;
            break;
        }
    }
    return options;
}
