// The command line's commands: one per intent, each reading its parameters from options.
#pragma once

#include "shortcuts/CommandLineArguments.h"
#include "shortcuts/IntentResult.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>

class ModelContainer;
class ReferenceIntentStore;

struct CommandOption {
    QString name; // "serial-number"
    QString valueName; // "texte", "date", "nombre", "marque" …
    QString title; // the parameter's title, "Numéro de série"
};

// What a command answers: the intent's dialogue, and its result as JSON for --json.
struct CommandOutcome {
    IntentDialog dialog;
    QJsonValue json;
};

struct ShortcutCommand {
    QString name; // "create-device"
    QString intent; // "CreateDeviceIntent"
    QString title; // the intent's title
    QList<CommandOption> options;
    // The entities a deletion takes, as further arguments (empty: none taken).
    QString entitiesTitle;
    std::function<CommandOutcome(ReferenceIntentStore&, ModelContainer*, const CommandLineArguments&)> run;
};

namespace ShortcutCommands
{

// The intents' commands in the order of the help.
const QList<ShortcutCommand>& all();
// The command of an intent type, or nullptr.
const ShortcutCommand* forIntent(const QString& intent);

} // namespace ShortcutCommands
