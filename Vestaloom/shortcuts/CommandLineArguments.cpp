// Reading the command line's words.
#include "shortcuts/CommandLineArguments.h"

#include "base/VestaloomClock.h"
#include "shortcuts/IntentText.h"

// Sorts the words in one pass from left to right: the first plain word becomes the command, later
// ones are positional, and an option takes its value after "=" or from the next word. Repeated
// options are collected in order, and only value() objects to them, when that option is asked for.
// A repeated --store keeps its last value instead.
CommandLineArguments CommandLineArguments::parse(const QStringList& arguments)
{
    CommandLineArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        // A lone "-" counts as a plain word. After "--", words starting with a dash land here too.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            if (!parsed.command)
                parsed.command = word;
            else
                parsed.positional.append(word);
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (word == QString(VestaloomClock::referenceDateArgument)) {
            // Steps over the day as well, which would otherwise be read as the command or a
            // positional word.
            ++i;
            continue;
        }
        if (word.startsWith(QString(VestaloomClock::referenceDateArgument) + QLatin1Char('=')))
            continue;
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            parsed.help = true;
            continue;
        }
        if (word == QLatin1String("--json")) {
            parsed.json = true;
            continue;
        }
        if (!word.startsWith(QLatin1String("--")))
            throw UsageError(IntentText::format("Option inconnue : %@", { word }));

        QString name = word.mid(2);
        QString value;
        // The first "=" splits: "--name=a=b" gives "a=b", and "--name=" gives an empty value
        // without using up the next word.
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            throw UsageError(IntentText::format("L’option --%@ attend une valeur.", { name }));
        }
        if (name == QLatin1String("store"))
            parsed.storePath = value;
        else
            parsed.options[name].append(value);
    }
    return parsed;
}

std::optional<QString> CommandLineArguments::value(const QString& option) const
{
    const QStringList values = options.value(option);
    if (values.isEmpty())
        return std::nullopt;
    if (values.size() > 1)
        throw UsageError(IntentText::format("L’option --%@ ne peut être donnée qu’une fois.", { option }));
    return values.first();
}
