// ShortcutsCommandLine: the front end that runs the intents and shortcuts from a terminal or a script.
#pragma once

#include <QString>
#include <QStringList>

// One command per intent ("create-brand") and per shortcut (its short title, "lister-les-marques";
// accents and capitals may be typed). Parameters are options; entities are named by identifier or
// by a word the entity query finds. The dialogue goes to standard output (or, with --json, the
// returned entities), errors to standard error with the exit status of their kind. After a change
// the running application, if any, is told which records changed.
namespace ShortcutsCommandLine
{

enum ExitStatus {
    success = 0,
    storeFailure = 1, // a fetch or a save failed
    usage = 2, // unknown command or option, unreadable value, a word naming several records
    requiredField = 3,
    notFound = 4, // a record that no longer exists, or no record matching a word
    invalidWarrantyDuration = 5,
    databaseUnavailable = 6, // the store could not be opened
};

struct Output {
    int status = success;
    QString standardOutput;
    QString standardError;
};

// arguments: without the program's name. Opens the store itself: --store's file, else the
// application's (the caller has adopted the application's identity).
Output run(const QStringList& arguments);

// The help: usage, the shortcuts with their phrases, the commands with their options.
QString help();

} // namespace ShortcutsCommandLine
