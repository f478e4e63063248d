/*
 * Turns the coordinator's state into display strings and forwards the pane's actions to it. The
 * figures are not cached, so a view has to ask again when the coordinator signals a change. Backup
 * and restore finish later, in continuations that set the message if there is something to tell
 * and then emit operationFinished. The coordinator is held by reference and must outlive this
 * object.
 */
#include "settings/BackupsPaneModel.h"

#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "format/Formatting.h"
#include "shell/AppStrings.h"

BackupsPaneModel::BackupsPaneModel(BackupCoordinator& backups, const QTimeZone& zone, QObject* parent)
    : QObject(parent)
    , m_backups(backups)
    , m_zone(zone)
{
}

// An unchanged text emits nothing. Clearing the message is a change too and does emit, so
// listeners must cope with an empty one.
void BackupsPaneModel::setMessage(const std::optional<QString>& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

QString BackupsPaneModel::lastBackupText() const
{
    const QList<BackupFile>& copies = m_backups.backups();
    // Takes the first entry as the latest, so the text is right only while the coordinator lists
    // the newest copy first.
    return copies.isEmpty() ? appText("Aucune") : rowDate(copies.first());
}

std::optional<QString> BackupsPaneModel::scheduledFailureText() const
{
    if (const std::optional<QString>& reason = m_backups.scheduledFailure())
        return appText("La sauvegarde du lancement a échoué : %@", { *reason });
    return std::nullopt;
}

std::optional<QString> BackupsPaneModel::statusWarning() const
{
    if (m_backups.lastError())
        return m_backups.lastError();
    return scheduledFailureText();
}

QString BackupsPaneModel::copiesText() const
{
    return Formatting::integer(m_backups.backups().size());
}

QString BackupsPaneModel::attachmentsText() const
{
    return Formatting::byteCountFile(m_backups.attachmentBytes());
}

QString BackupsPaneModel::rowDate(const BackupFile& file) const
{
    return Formatting::mediumDateTime(file.createdAt, m_zone);
}

QString BackupsPaneModel::dialogTitle(const BackupFile& file) const
{
    return Formatting::longDateTime(file.createdAt, m_zone);
}

void BackupsPaneModel::backupNow()
{
    m_backups.snapshot(BackupReason::manual).then(this, [this](std::optional<BackupFile> written) {
        // When the coordinator has a lastError, the status footer already shows the reason, so the
        // message is kept for a failure that left none.
        if (!written && !m_backups.lastError())
            setMessage(appText("La sauvegarde a échoué."));
        emit operationFinished();
    });
}

void BackupsPaneModel::restore(const BackupFile& file)
{
    m_backups.restore(file).then(this, [this](std::optional<BackupRestoreResult> result) {
        // An empty result means the restore failed. Unlike backupNow(), this puts the
        // coordinator's error in the message as well, with a general text if there is none.
        if (result)
            setMessage(restoreSummary(*result));
        else
            setMessage(m_backups.lastError().value_or(appText("La restauration n’a pas abouti.")));
        // Comes last, so handlers of messageChanged connected directly have already run when this
        // is emitted.
        emit operationFinished();
    });
}

void BackupsPaneModel::deleteBackup(const BackupFile& file)
{
    m_backups.deleteBackup(file);
}

void BackupsPaneModel::backToThisComputer()
{
    // The destination changes first, so that the refresh works on the new location.
    m_backups.destination().chooseAppPrivate();
    m_backups.refresh();
}

void BackupsPaneModel::refresh()
{
    m_backups.refresh();
}

QString BackupsPaneModel::reasonLabel(BackupReason reason)
{
    // Without a default, compilers that check enum switches can warn when a new reason has no
    // label. The empty return below serves values outside the listed cases.
    switch (reason) {
    case BackupReason::scheduled:
        return appText("Quotidienne");
    case BackupReason::beforeErase:
        return appText("Avant un effacement");
    case BackupReason::beforeRestore:
        return appText("Avant une restauration");
    case BackupReason::beforeMigration:
        return appText("Avant une migration");
    case BackupReason::manual:
        return appText("Manuelle");
    }
    return {};
}

QString BackupsPaneModel::reasonSymbol(BackupReason reason)
{
    // Covers the same reasons as reasonLabel(); a new one needs a case in both, or its row gets an
    // empty symbol name.
    switch (reason) {
    case BackupReason::scheduled:
        return QStringLiteral("clock");
    case BackupReason::beforeErase:
        return QStringLiteral("exclamationmark.triangle");
    case BackupReason::beforeRestore:
        return QStringLiteral("square.and.arrow.down");
    case BackupReason::beforeMigration:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case BackupReason::manual:
        return QStringLiteral("hand.tap");
    }
    return {};
}

QString BackupsPaneModel::restoreSummary(const BackupRestoreResult& result)
{
    // The values fill the placeholders in order. With 12 created, 3 skipped and 2 attachments
    // missing, the text reads "Appareils ajoutés : 12. Déjà présents : 3." and, on a second line,
    // "Pièces jointes introuvables : 2."; with none missing the second line is left out.
    QStringList lines { appText("Appareils ajoutés : %d. Déjà présents : %d.",
        { QString::number(result.report.createdItems), QString::number(result.report.skippedItems) }) };
    if (result.attachmentsMissing > 0)
        lines.append(appText("Pièces jointes introuvables : %d.", { QString::number(result.attachmentsMissing) }));
    return lines.join(u'\n');
}
