// The error the model layer throws: what went wrong, and the store's own text for the log.
#pragma once

#include <QString>
#include <exception>
#include <string>

class PersistenceError : public std::exception
{
public:
    enum class Code {
        Sqlite,
        UnknownStoreVersion,
        NewerStoreVersion, // stamped by a later version of the program: left as it is
        MigrationFailed,
        InjectedFailure,
        InvalidObject,
        FileSystem,
        Damaged, // the store reported damage: nothing more is written to it in this process
    };

    PersistenceError(Code code, QString message, int sqliteCode = 0)
        : m_code(code)
        , m_message(std::move(message))
        , m_sqliteCode(sqliteCode)
        , m_utf8(m_message.toStdString())
    {
    }

    Code code() const { return m_code; }
    // The technical detail (SQLite's text, the statement): for the log, never for the user.
    QString message() const { return m_message; }
    int sqliteCode() const { return m_sqliteCode; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    Code m_code;
    QString m_message;
    int m_sqliteCode;
    std::string m_utf8;
};
