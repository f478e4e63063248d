// AppError: the error whose French message the screens show, raised across the core and the application.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

// Thrown by the guarded file read, the CSV import, the calendar synchronisation, the reading of
// receipts and the intents; caught at the screen boundary and shown through errorDescription().
// Two values are equal when they are the same case with the same text (for the cases that carry one).
class AppError : public std::exception
{
public:
    enum class Case {
        attachmentTooLarge,
        csvMissingColumn,
        calendarRequiresSignedApp,
        calendarAccessDenied,
        calendarHasNoWritableSource,
        documentFormatUnsupported,
        documentUnreadable,
        databaseUnavailable,
        csvNotUTF8,
        csvHasNoRows,
    };

    // limit: the maximum size, already formatted for display.
    static AppError attachmentTooLarge(const QString& limit);
    // column: the name of the missing column.
    static AppError csvMissingColumn(const QString& column);
    static AppError calendarRequiresSignedApp();
    static AppError calendarAccessDenied();
    static AppError calendarHasNoWritableSource();
    static AppError documentFormatUnsupported();
    static AppError documentUnreadable();
    static AppError databaseUnavailable();
    static AppError csvNotUTF8();
    static AppError csvHasNoRows();

    Case errorCase() const noexcept { return m_case; }
    // The text carried by attachmentTooLarge and csvMissingColumn; absent for the other cases.
    const std::optional<QString>& value() const noexcept { return m_value; }

    // The message in the user's language, looked up at each call.
    QString errorDescription() const;
    // The message as it was when the error was made, in UTF-8.
    const char* what() const noexcept override;

    friend bool operator==(const AppError& a, const AppError& b)
    {
        return a.m_case == b.m_case && a.m_value == b.m_value;
    }

private:
    AppError(Case errorCase, std::optional<QString> value);

    Case m_case;
    std::optional<QString> m_value;
    QByteArray m_what;
};
