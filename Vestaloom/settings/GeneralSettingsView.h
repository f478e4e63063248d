// The general pane: the legal warranty given to new items, and the demonstration data.
#pragma once

#include <QWidget>

class GeneralSettingsModel;
class PromptService;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class DSText;

// Object name "vestaloom.settings.pane.general"; the switch "vestaloom.settings.legal-warranty"
// and its stepper ".months"; the buttons "vestaloom.settings.sample.create" and ".remove".
// The removal is confirmed first; every outcome shows in the alert "Vestaloom".
class GeneralSettingsView : public QWidget
{
    Q_OBJECT
public:
    GeneralSettingsView(GeneralSettingsModel* model, PromptService& prompts, QWidget* parent = nullptr);

    GeneralSettingsModel& model() const { return *m_model; }

private:
    void updateLegal();
    void updateRemoval();
    void showMessage();
    void confirmRemoval();

    GeneralSettingsModel* m_model;
    PromptService& m_prompts;
    QCheckBox* m_enabled = nullptr;
    QWidget* m_stepperRow = nullptr;
    DSText* m_stepperLabel = nullptr;
    QSpinBox* m_months = nullptr;
    QPushButton* m_remove;
    QWidget* m_removing;
};
