// The first-run sheet that asks where backups go: a folder of the user's choice, or this computer.
#pragma once

#include <QDialog>

class BackupDestinationStore;
class PromptService;

// Object name "vestaloom.backup.destination", titled "Vos sauvegardes". It cannot be dismissed:
// Escape and closing the window change nothing. A choice sets the store's kind, which ends the
// coordinator's need for a choice; the root view that presented the sheet then closes it.
class BackupDestinationSheet : public QDialog
{
    Q_OBJECT
public:
    BackupDestinationSheet(BackupDestinationStore& destination, PromptService& prompts, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 500, 420 }; }

public slots:
    void reject() override;
};
