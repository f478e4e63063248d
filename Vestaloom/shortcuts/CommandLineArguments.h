// The command line's words: global options, the command, its options and its other arguments.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A mistake in how the command was written; its message is shown as it stands.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// "--name value" and "--name=value" both give a value; "--" ends the options. The global options
// (--store, --json, --help) may stand anywhere; the clock's "-demo-reference-date <day>" is
// skipped here, since the clock reads it from the process's arguments itself.
struct CommandLineArguments {
    bool help = false;
    bool json = false;
    std::optional<QString> storePath;
    std::optional<QString> command;
    QHash<QString, QStringList> options; // without the leading "--", values in order
    QStringList positional;

    // Throws UsageError on an option without its value.
    static CommandLineArguments parse(const QStringList& arguments);

    // The value of an option given once; nothing when absent. Throws UsageError when repeated.
    std::optional<QString> value(const QString& option) const;
};
