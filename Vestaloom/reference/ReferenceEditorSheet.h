// The frame of every reference editor sheet: a grouped form, "Annuler" and "Enregistrer".
#pragma once

#include <QDialog>
#include <QList>
#include <QUuid>
#include <functional>

class ModelContext;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
struct AppServices;

// "Annuler" (Escape) closes without any change; "Enregistrer" (Return) writes the record, saves
// the main context once, tells onSave the saved record's id and closes. A failed save goes to
// the failed-save reporter (which rolls the context back) and the sheet stays open with what was
// typed; a second attempt for a new record makes a new record again. The save button is disabled
// while a required field is missing; most sheets also give it the help text of that state.
class ReferenceEditorSheet : public QDialog
{
    Q_OBJECT
public:
    ReferenceEditorSheet(AppServices& services, const QString& title, QWidget* parent = nullptr);

    AppServices& services() const { return m_services; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    std::function<void(QUuid)> onSave;

    // Runs the save as the button does (nothing while a required field is missing).
    void save();

protected:
    void showEvent(QShowEvent* event) override;

    // Writes the fields on the record (making and inserting a new one) and returns its id.
    virtual QUuid write(ModelContext& context) = 0;

    // A section of the form: a header (none when empty) over its rows.
    QFormLayout* addSection(const QString& header = QString());
    QVBoxLayout* body() const { return m_body; }
    void setMissingRequired(bool missing);
    void setSaveHelp(bool shown) { m_saveHelp = shown; }
    void setSheetSize(QSize minimum, QSize ideal);
    // A one-line field, and a multi-line one showing at least `lines` lines.
    QLineEdit* textField(const QString& identifier, const QString& text, const QString& placeholder = QString());
    QPlainTextEdit* textArea(const QString& identifier, const QString& text, int lines);

private:
    // The first control of the form that takes the keyboard (none when every one is disabled).
    QWidget* firstField() const;

    AppServices& m_services;
    QVBoxLayout* m_body;
    QList<QFormLayout*> m_forms;
    QPushButton* m_cancel;
    QPushButton* m_save;
    bool m_saveHelp = true;
    bool m_missing = false;
    bool m_shown = false;
};

// The text without white space and newlines at both ends; and without blanks and tabs only.
QString trimmedText(const QString& text);
QString trimmedBlanks(const QString& text);
