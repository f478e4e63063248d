// RepairCaseEditorView: the "Nouveau dossier" sheet.
#pragma once

#include <QDialog>
#include <QUuid>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class RepairCaseEditorModel;
struct AppServices;

// Window-modal; "Enregistrer" (Return) saves and closes, disabled while no item is chosen;
// "Annuler" (Escape) closes without writing. A failed save keeps the sheet open as typed.
class RepairCaseEditorView : public QDialog
{
    Q_OBJECT
public:
    RepairCaseEditorView(AppServices& services, std::optional<QUuid> itemId = std::nullopt, QWidget* parent = nullptr);

    RepairCaseEditorModel& model() const { return *m_model; }

private:
    void refresh();

    RepairCaseEditorModel* m_model;
    QComboBox* m_item;
    QLabel* m_hint;
    QPushButton* m_save;
};
