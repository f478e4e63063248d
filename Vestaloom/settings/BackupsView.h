// The backups pane: where copies go, their state, a backup on demand, and the list of copies.
#pragma once

#include <QWidget>

class BackupCoordinator;
class BackupsPaneModel;
class DSFormSection;
class DSText;
class PromptService;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct BackupFile;

// Object name "vestaloom.settings.pane.backups". Without a coordinator it shows the placeholder
// "Aucune sauvegarde" only. Each copy is a row "vestaloom.backup.row", newest first; clicking one
// asks whether to restore or delete it. Lists the destination again each time it is shown.
class BackupsView : public QWidget
{
    Q_OBJECT
public:
    BackupsView(BackupCoordinator* backups, PromptService& prompts, QWidget* parent = nullptr);

    BackupsPaneModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void updateLocation();
    void updateStatus();
    void rebuildCopies();
    void chooseCopy(const BackupFile& file);
    void chooseFolder();
    void showMessage();

    BackupsPaneModel* m_model = nullptr;
    PromptService& m_prompts;
    DSFormSection* m_location = nullptr;
    DSText* m_locationName = nullptr;
    QWidget* m_locationButtons = nullptr;
    QPushButton* m_reveal = nullptr;
    QPushButton* m_thisComputer = nullptr;
    DSFormSection* m_status = nullptr;
    DSText* m_last = nullptr;
    DSText* m_count = nullptr;
    DSText* m_attachments = nullptr;
    QPushButton* m_backupNow = nullptr;
    QProgressBar* m_working = nullptr;
    QWidget* m_copiesHost = nullptr;
    QVBoxLayout* m_copiesLayout = nullptr;
};
