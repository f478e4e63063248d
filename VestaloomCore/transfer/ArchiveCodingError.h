// The error of the JSON archive's reader and writer, with its French description.
#pragma once

#include <QString>
#include <exception>
#include <string>

// Raised when archive bytes cannot be read (not JSON, a required key missing, a value of the
// wrong type …) or when an archive cannot be written (a number that is not finite). Nothing of
// a partly read or written document is ever returned with it. Screens show message().
class ArchiveCodingError : public std::exception
{
public:
    explicit ArchiveCodingError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toStdString())
    {
    }

    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};
