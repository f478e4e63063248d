// The backups pane without its widgets: the figures it shows and the one call behind each action.
#pragma once

#include "backup/BackupFile.h"
#include "backup/BackupStore.h"

#include <QObject>
#include <QTimeZone>
#include <optional>

class BackupCoordinator;

// A thin layer over the coordinator: every figure is read from it, every action is one call to
// it. Outcomes the coordinator does not show itself (its lastError is shown by the pane) land
// in message, the text of the alert "Sauvegardes".
class BackupsPaneModel : public QObject
{
    Q_OBJECT
public:
    explicit BackupsPaneModel(
        BackupCoordinator& backups, const QTimeZone& zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    BackupCoordinator& coordinator() const { return m_backups; }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);

    QString lastBackupText() const; // "Aucune" without copies
    // "La sauvegarde du lancement a échoué : " and the coordinator's reason, while it has one.
    std::optional<QString> scheduledFailureText() const;
    // What the status footer warns of: the last request's error, else the launch backup's failure.
    std::optional<QString> statusWarning() const;
    QString copiesText() const;
    QString attachmentsText() const;
    // The date of a row, and the title of a copy's confirmation.
    QString rowDate(const BackupFile& file) const;
    QString dialogTitle(const BackupFile& file) const;

    void backupNow();
    void restore(const BackupFile& file);
    void deleteBackup(const BackupFile& file);
    void backToThisComputer();
    void refresh();

    static QString reasonLabel(BackupReason reason);
    static QString reasonSymbol(BackupReason reason);
    static QString restoreSummary(const BackupRestoreResult& result);

signals:
    void messageChanged();
    // A manual backup or a restore ended, whatever its outcome.
    void operationFinished();

private:
    BackupCoordinator& m_backups;
    QTimeZone m_zone;
    std::optional<QString> m_message;
};
