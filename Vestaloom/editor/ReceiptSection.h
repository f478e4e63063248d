// ReceiptSection: the receipt's file, its recognition's progress and its recognised text.
#pragma once

#include "design/DSFormSection.h"

class ItemFormViewModel;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

// Draws the form's receipt state; the file is chosen (or dropped) through the editor.
class ReceiptSection : public DSFormSection
{
    Q_OBJECT
public:
    explicit ReceiptSection(ItemFormViewModel& form, QWidget* parent = nullptr);

    void refresh();

signals:
    void chooseRequested();

private:
    ItemFormViewModel& m_form;
    QProgressBar* m_bar;
    QLabel* m_progress;
    QWidget* m_attached;
    QToolButton* m_disclosure;
    QPlainTextEdit* m_ocrText;
};
