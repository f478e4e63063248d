// The sheet that brings items in from a CSV file: the guide, then the preview, then the import.
#pragma once

#include <QDialog>
#include <QPointer>

class CSVImportSheetModel;
class PromptService;

// Object name "vestaloom.csv.sheet", at least 560 × 620. The guide's "Fermer" or Escape closes the
// sheet. A previewed file opens the nested sheet "vestaloom.csv.preview-sheet" (at least
// 480 × 460), which Escape or "Annuler" close without importing; "Importer" closes it, imports,
// and the guide stays for another file. Each presentation starts without message or file.
class CSVImportSheet : public QDialog
{
    Q_OBJECT
public:
    CSVImportSheet(CSVImportSheetModel* model, PromptService& prompts, QWidget* parent = nullptr);

    CSVImportSheetModel& model() const { return *m_model; }
    QDialog* previewSheet() const { return m_preview; }

private:
    void saveCSVTemplate();
    void chooseCSVFile();
    void updatePreview();
    void showMessage();

    CSVImportSheetModel* m_model;
    PromptService& m_prompts;
    QPointer<QDialog> m_preview;
};
