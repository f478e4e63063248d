// The folder picker that sets the backup destination, with its refusal alert.
#pragma once

class BackupDestinationStore;
class PromptService;
class QWidget;

namespace BackupFolderImporter
{
// Asks for one folder; a chosen folder goes to the store. A folder the store cannot keep is
// refused in the alert "Dossier refusé" and changes nothing. True when a folder was accepted;
// false when the picker was closed without a choice or the folder was refused.
bool run(PromptService& prompts, QWidget* parent, BackupDestinationStore& destination);
} // namespace BackupFolderImporter
