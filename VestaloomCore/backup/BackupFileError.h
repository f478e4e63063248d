// BackupFileError: a file or folder of a backup could not be made, written, read or removed.
#pragma once

#include <QString>
#include <exception>
#include <string>

// Carries the French sentence the screens show, with the path and the system's reason.
class BackupFileError : public std::exception
{
public:
    enum class Operation { creatingFolder, writing, reading, removing, recordingFolder };

    // systemError: the errno value of the failed call (0 when there is none).
    BackupFileError(Operation operation, QString path, int systemError);

    Operation operation() const { return m_operation; }
    const QString& path() const { return m_path; }
    int systemError() const { return m_systemError; }
    QString message() const;
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    Operation m_operation;
    QString m_path;
    int m_systemError;
    std::string m_utf8;
};
