// AppState: what changes in the application after its windows were built from AppServices.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

// One per application, owned with the shared services; windows read it when they are made and
// follow its signals afterwards. Main thread only.
class AppState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Why the store cannot be used: it could not be opened, or its check found it damaged after
    // the first window was made. Absent while the store serves.
    const std::optional<QString>& startupError() const { return m_startupError; }
    void setStartupError(const std::optional<QString>& error);

    // Once quitting is confirmed, windows close without asking again.
    bool quitConfirmed() const { return m_quitConfirmed; }
    void confirmQuit() { m_quitConfirmed = true; }

signals:
    void startupErrorChanged(const QString& error);

private:
    std::optional<QString> m_startupError;
    bool m_quitConfirmed = false;
};
