// The command line: commands, help, the store, errors and exit statuses.
#include "shortcuts/ShortcutsCommandLine.h"

#include "defaults/UserDefaults.h"
#include "ipc/InstanceChannel.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceError.h"
#include "shortcuts/ApplicationStore.h"
#include "shortcuts/EntityResolution.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ProcessExit.h"
#include "shortcuts/ReferenceIntentError.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "shortcuts/ShortcutCommands.h"
#include "shortcuts/VestaloomShortcuts.h"
#include "store/AppError.h"
#include "store/StoreErrorDescription.h"
#include "text/TextKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace
{
using IntentText::text;
using namespace ShortcutsCommandLine;

// Turns one command line into one intent run and returns an exit status with the text for each
// output stream. The arguments are parsed, the command word is matched against the command table
// and then against the shortcuts' folded titles, and the store is opened and checked before the
// options are validated and the command runs. Failures become an Output through failure(), so the
// functions here print nothing themselves. Saves made by the command are gathered through didSave
// and announced to a running application only once the command has succeeded.
const QString programName = QStringLiteral("vestaloom-shortcuts");

// "Résumé des garanties" → "resume-des-garanties": the words of a title as one command name.
QString commandName(const QString& words)
{
    // Runs of other characters collapse into one hyphen, so at most one is left at either end for
    // the last step to strip: " À surveiller ! " gives "-a-surveiller-", then "a-surveiller".
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    // Folding uses the C locale, so a name comes out the same whatever the user's language; the
    // separators pattern knows only a to z and digits and relies on accents and capitals being
    // gone.
    return TextKit::foldCaseAndDiacritics(words, QLocale::c())
        .replace(separators, QStringLiteral("-"))
        .remove(QRegularExpression(QStringLiteral("^-|-$")));
}

// A shortcut joined to the name it is typed by and the command that runs its intent. The command
// is borrowed from the command table, and is null when no command carries the intent.
struct Shortcut {
    AppShortcut shortcut;
    QString name;
    const ShortcutCommand* command;
};

// Rebuilt on each call from the shortcut table, whose order is kept; the help prints that order,
// and findCommand takes the first match in it.
QList<Shortcut> shortcuts()
{
    QList<Shortcut> result;
    for (const AppShortcut& shortcut : VestaloomShortcuts::appShortcuts())
        result.append({ shortcut, commandName(shortcut.shortTitle), ShortcutCommands::forIntent(shortcut.intent) });
    return result;
}

// An exact command name wins over a shortcut. Only shortcut names are compared folded, so "Lister
// les Marques" finds "lister-les-marques", while "Create-Brand" does not find "create-brand". Null
// means that nothing matched or that the shortcut's intent has no command.
const ShortcutCommand* findCommand(const QString& word)
{
    for (const ShortcutCommand& command : ShortcutCommands::all())
        if (command.name == word)
            return &command;
    const QString name = commandName(word);
    for (const Shortcut& shortcut : shortcuts())
        if (shortcut.name == name)
            return shortcut.command;
    return nullptr;
}

// The brand has no value in the help, so its token is shown as a slot to fill, after the
// application's name has been put in.
QString spoken(const QString& phrase)
{
    QString words = VestaloomShortcuts::spokenPhrase(phrase);
    return words.replace(VestaloomShortcuts::brandParameterToken, QStringLiteral("<marque>"));
}

// Both kinds of argument line put their title in the same column: 8 characters plus 34 for an
// option, 6 plus 36 for the entities, 42 each. leftJustified never cuts, so a longer name pushes
// its title right instead of being truncated.
QString commandHelp(const ShortcutCommand& command, const QString& name)
{
    QStringList lines { QStringLiteral("  ") + name.leftJustified(28) + QStringLiteral(" ") + command.title };
    for (const CommandOption& option : command.options)
        lines.append(QStringLiteral("      --")
            + (option.name + QStringLiteral(" <") + option.valueName + QStringLiteral(">")).leftJustified(34)
            + option.title);
    if (!command.entitiesTitle.isEmpty())
        lines.append(
            QStringLiteral("      ") + text("<identifiant ou nom> …").leftJustified(36) + command.entitiesTitle);
    return lines.join(QLatin1Char('\n'));
}

// Checks option names and stray arguments, not values, which are left to the command's run. An
// unknown option is reported before an unexpected argument, and further arguments pass only where
// the command has an entitiesTitle.
void checkOptions(const ShortcutCommand& command, const CommandLineArguments& args)
{
    for (auto it = args.options.cbegin(); it != args.options.cend(); ++it) {
        const bool known = std::any_of(command.options.cbegin(), command.options.cend(),
            [&](const CommandOption& option) { return option.name == it.key(); });
        if (!known)
            throw UsageError(IntentText::format("Option inconnue pour %@ : --%@", { command.name, it.key() }));
    }
    if (!args.positional.isEmpty() && command.entitiesTitle.isEmpty())
        throw UsageError(IntentText::format("Argument inattendu : %@", { args.positional.first() }));
}

// An explicit --store path wins, and the user defaults are then not consulted. Failures leave as
// exceptions, which run() maps to databaseUnavailable.
std::unique_ptr<ModelContainer> openStore(const CommandLineArguments& args)
{
    if (args.storePath)
        return ApplicationStore::openFile(*args.storePath);
    return ApplicationStore::open(UserDefaults::standard());
}

// The switch has no default, so a compiler can warn when a new case is added; until it is listed,
// such a case ends as storeFailure.
int statusOf(const ReferenceIntentError& error)
{
    switch (error.errorCase()) {
    case ReferenceIntentError::Case::required:
        return requiredField;
    case ReferenceIntentError::Case::notFound:
        return notFound;
    case ReferenceIntentError::Case::invalidWarrantyDuration:
        return invalidWarrantyDuration;
    case ReferenceIntentError::Case::dateOutOfRange:
        return usage; // an unusable value, like an unreadable date
    }
    return storeFailure;
}

// Standard output stays empty on failure, so a script reading it cannot take an error message for
// a result.
Output failure(int status, const QString& message)
{
    return { status, QString(), message + QLatin1Char('\n') };
}
} // namespace

// Built from the shortcut and command tables alone, so it needs no store, and a new table entry
// appears without a change here. Exit codes are spelled out in the text and have to be kept in
// step with ExitStatus by hand.
QString ShortcutsCommandLine::help()
{
    QStringList lines {
        IntentText::format("Utilisation : %@ [--store <fichier>] [--json] <commande> [options]", { programName }),
        QString(),
        text("Raccourcis :"),
    };
    for (const Shortcut& shortcut : shortcuts()) {
        lines.append(QStringLiteral("  ") + shortcut.name.leftJustified(28) + QStringLiteral(" ")
            + shortcut.shortcut.shortTitle);
        for (const QString& phrase : shortcut.shortcut.phrases)
            lines.append(QStringLiteral("      « ") + spoken(phrase) + QStringLiteral(" »"));
    }
    lines += { QString(), text("Commandes :") };
    for (const ShortcutCommand& command : ShortcutCommands::all())
        lines.append(commandHelp(command, command.name));
    lines += {
        QString(),
        text("Options générales :"),
        QStringLiteral("  --store <fichier>              ")
            + text("ouvre ce fichier de données au lieu de celui de l’application"),
        QStringLiteral("  --json                         ")
            + text("écrit en JSON ce que la commande renvoie, au lieu du dialogue"),
        QStringLiteral("  --help                         ") + text("affiche cette aide"),
        QString(),
        text("Une marque, un fabricant, un vendeur ou un appareil se désigne par son identifiant ou par un mot de "
             "son nom."),
        text("Codes de sortie : 0 réussite, 1 erreur de la base, 2 commande mal écrite, 3 champ obligatoire vide, "
             "4 élément introuvable, 5 durée de garantie hors limites, 6 base de données indisponible."),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The order decides which error is seen. Help is answered before the store is opened, so it works
// with an unusable database. Options are checked after the opening, so a misspelt option on an
// unusable store ends with status 6, not 2.
ShortcutsCommandLine::Output ShortcutsCommandLine::run(const QStringList& arguments)
{
    CommandLineArguments args;
    try {
        args = CommandLineArguments::parse(arguments);
    } catch (const UsageError& error) {
        return failure(usage, error.message());
    }
    // The same text serves two outcomes: help that was asked for goes to standard output with 0, a
    // missing command sends it to standard error with 2.
    if (!args.command)
        return args.help ? Output { success, help(), QString() } : Output { usage, QString(), help() };
    const ShortcutCommand* command = findCommand(*args.command);
    if (!command)
        return failure(usage,
            IntentText::format(
                "Commande inconnue : %@. « %@ --help » les liste toutes.", { *args.command, programName }));
    if (args.help)
        return { success, commandHelp(*command, command->name) + QLatin1Char('\n'), QString() };

    // Outlives the intent store, and goes to ProcessExit whichever way the command ends.
    struct Opened {
        std::unique_ptr<ModelContainer> container;
        ~Opened() { ProcessExit::release(std::move(container)); }
    } opened;
    try {
        opened.container = openStore(args);
    } catch (const PersistenceError& error) {
        // A newer Vestaloom's store is said to be one, in the window's words.
        return failure(databaseUnavailable,
            error.code() == PersistenceError::Code::NewerStoreVersion
                ? describeStoreError(error)
                : AppError::databaseUnavailable().errorDescription());
    } catch (const std::exception&) {
        return failure(databaseUnavailable, AppError::databaseUnavailable().errorDescription());
    }
    ModelContainer* container = opened.container.get();
    ReferenceIntentStore store(container);
    // A damaged page hides rows: a count or a list read past it would answer wrong without a word,
    // so the store is refused as the window refuses it.
    if (!store.checkStore())
        return failure(databaseUnavailable,
            describeStoreError(PersistenceError(PersistenceError::Code::Damaged, QStringLiteral("quick check"))));
    // Records touched by the command, each once and in the order first saved: saves of A and B,
    // then of B again, leave A, B. Null identifiers are skipped.
    QList<QUuid> changed;
    // Connected before the command runs, or its saves would be missed. A lambda without a receiver
    // object is called directly, so the list is complete when run returns.
    QObject::connect(&store, &ReferenceIntentStore::didSave, [&changed](const ChangeNotice& notice) {
        for (const ChangeNotice::Entry& entry : notice.entries)
            if (!entry.id.isNull() && !changed.contains(entry.id))
                changed.append(entry.id);
    });

    CommandOutcome outcome;
    try {
        // Throws before the command has touched the store, so a mistyped option changes nothing.
        checkOptions(*command, args);
        outcome = command->run(store, container, args);
    } catch (const UsageError& error) {
        return failure(usage, error.message());
    } catch (const UnresolvedEntity& error) {
        return failure(notFound, error.message());
    } catch (const ReferenceIntentError& error) {
        return failure(statusOf(error), error.errorDescription());
    } catch (const AppError& error) {
        return failure(error.errorCase() == AppError::Case::databaseUnavailable ? databaseUnavailable : storeFailure,
            error.errorDescription());
    } catch (const PersistenceError& error) {
        return failure(storeFailure, describeStoreError(error));
    }

    // Without a running application nobody listens, and nothing needs telling.
    if (!changed.isEmpty())
        InstanceChannel::sendChanged(changed);
    // The dialogue is dropped when JSON is asked for, which keeps standard output parseable.
    if (args.json) {
        // A document holds an array or an object. A value that is neither, such as the default
        // null, becomes an empty object, so the output is still valid JSON.
        const QJsonDocument document
            = outcome.json.isArray() ? QJsonDocument(outcome.json.toArray()) : QJsonDocument(outcome.json.toObject());
        // Indented JSON already ends with a line break, so none is added, unlike the dialogue
        // below.
        return { success, QString::fromUtf8(document.toJson(QJsonDocument::Indented)), QString() };
    }
    return { success, outcome.dialog.text + QLatin1Char('\n'), QString() };
}
