// FileReadError: a file the user brought in could not be read, with a French message and the system's reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Thrown by the guarded file read (AttachmentLimits::read) next to AppError::attachmentTooLarge.
class FileReadError : public std::exception
{
public:
    enum class Reason {
        // The file could not be opened or read: missing, no permission, input/output error …
        unreadable,
        // A directory, pipe, device or socket: only files stored on disk are taken.
        notARegularFile,
    };

    // systemMessage: the operating system's own explanation, possibly empty.
    FileReadError(Reason reason, QString filePath, QString systemMessage = {});

    Reason reason() const noexcept { return m_reason; }
    const QString& filePath() const noexcept { return m_filePath; }
    const QString& systemMessage() const noexcept { return m_systemMessage; }

    // The French message for the user, with the system's reason in parentheses when there is one.
    QString errorDescription() const;
    const char* what() const noexcept override;

private:
    Reason m_reason;
    QString m_filePath;
    QString m_systemMessage;
    QByteArray m_what;
};
