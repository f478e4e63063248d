/*
 * Provides a window-modal dialog whose form comes from a subclass and whose content is committed
 * in a single context save. The subclass adds rows through addSection, textField and textArea,
 * sizes the sheet once its sections exist, and reports validation through setMissingRequired. On
 * save, control passes from write to the context, then to onSave and accept; an exception diverts
 * it to the failed-save reporter. The two free functions at the end clean up typed text.
 */
#include "reference/ReferenceEditorSheet.h"

#include "design/DSEyebrow.h"
#include "design/DSFormSection.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceIdentifiers.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FormHelpers.h"
#include "text/TrimmedOrNil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

ReferenceEditorSheet::ReferenceEditorSheet(AppServices& services, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_body(new QVBoxLayout())
    , m_cancel(new QPushButton(appText("Annuler"), this))
    , m_save(new QPushButton(appText("Enregistrer"), this))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(sheetHeading(title, this));
    m_body->setSpacing(14);
    layout->addLayout(m_body, 1);

    m_cancel->setObjectName(ReferenceIds::editorCancel);
    m_save->setObjectName(ReferenceIds::editorSave);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    // A focused auto-default button takes over Return in a dialog. With this off, Return still
    // triggers "Enregistrer" while the focus is on "Annuler".
    m_cancel->setAutoDefault(false);
    layout->addLayout(sheetButtonRow(m_cancel, m_save));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ReferenceEditorSheet::save);
    setMissingRequired(false);
}

void ReferenceEditorSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A sheet hidden and shown again gets another show event; the flag keeps the later ones from
    // moving the focus.
    if (m_shown)
        return;
    m_shown = true;
    // The buttons come first in the focus chain, so the dialog would hand the keyboard to
    // "Enregistrer" and what the user types at once would be lost.
    if (QWidget* field = firstField())
        field->setFocus(Qt::OtherFocusReason);
}

QWidget* ReferenceEditorSheet::firstField() const
{
    // A widget without the Tab focus bit, such as a plain label, is passed over.
    const auto takesKeys = [this](QWidget* widget) {
        return widget && widget->isEnabled() && !widget->isHidden() && (widget->focusPolicy() & Qt::TabFocus);
    };
    const std::function<QWidget*(QLayoutItem*)> search = [&](QLayoutItem* item) -> QWidget* {
        if (!item)
            return nullptr;
        if (QWidget* widget = item->widget()) {
            if (takesKeys(widget))
                return widget;
            // A composite field may refuse the keyboard itself while a control inside it accepts,
            // so its descendants are tried before the search goes on to the next item.
            for (QWidget* inner : widget->findChildren<QWidget*>())
                if (takesKeys(inner))
                    return inner;
            return nullptr;
        }
        if (QLayout* layout = item->layout())
            for (int i = 0; i < layout->count(); ++i)
                if (QWidget* found = search(layout->itemAt(i)))
                    return found;
        return nullptr;
    };
    // Sections are searched in the order addSection made them, rows from the top. A row with no
    // item in a role yields null, which counts as a miss.
    for (QFormLayout* form : m_forms)
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : { QFormLayout::FieldRole, QFormLayout::SpanningRole })
                if (QWidget* found = search(form->itemAt(row, role)))
                    return found;
    return nullptr;
}

void ReferenceEditorSheet::save()
{
    // This method can be called without the button, so the disabled state alone would not stop a
    // save with a required field missing.
    if (m_missing || !m_services.context)
        return;
    ModelContext& context = *m_services.context;
    try {
        const QUuid id = write(context);
        context.save();
        // Reached only when the context save has not thrown, so the receiver never gets the id of
        // a record that failed to save.
        if (onSave)
            onSave(id);
        accept();
    } catch (const std::exception& error) {
        m_services.failedSaves->report(context, error, this);
    }
}

QFormLayout* ReferenceEditorSheet::addSection(const QString& header)
{
    if (!header.isEmpty())
        m_body->addWidget(new DSEyebrow(header, DSEyebrow::Tone::muted, this));
    auto* form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    m_body->addLayout(form);
    m_forms.append(form);
    return form;
}

void ReferenceEditorSheet::setMissingRequired(bool missing)
{
    // setSaveHelp only stores its flag, so a change to it shows in the tooltip at the next call of
    // this method.
    m_missing = missing;
    m_save->setEnabled(!missing);
    m_save->setToolTip(m_saveHelp ? editorSaveHelpText(missing) : QString());
}

void ReferenceEditorSheet::setSheetSize(QSize minimum, QSize ideal)
{
    // Only the forms added so far are passed on, so this call belongs after the last addSection.
    dsAlignFormLabels(m_forms);
    setMinimumSize(minimum);
    resize(ideal);
}

QPlainTextEdit* ReferenceEditorSheet::textArea(const QString& identifier, const QString& text, int lines)
{
    auto* area = new QPlainTextEdit(this);
    area->setObjectName(identifier);
    area->setPlainText(text);
    // Tab moves on to the next field instead of typing a tab character.
    area->setTabChangesFocus(true);
    const int line = area->fontMetrics().lineSpacing();
    // The height follows the font: with a line spacing of 16, three lines give 16 * 3 + 12 = 60
    // pixels.
    area->setMinimumHeight(line * lines + 12);
    return area;
}

QLineEdit* ReferenceEditorSheet::textField(const QString& identifier, const QString& text, const QString& placeholder)
{
    auto* field = new QLineEdit(text, this);
    field->setObjectName(identifier);
    field->setPlaceholderText(placeholder);
    return field;
}

QString trimmedText(const QString& text)
{
    // A text with nothing left after trimming comes back as an empty string, so callers need not
    // handle an optional.
    return trimmedOrNil(text).value_or(QString());
}

QString trimmedBlanks(const QString& text)
{
    // Newlines are kept, unlike in trimmedText. For two spaces, "a" and a tab, start stops at 2
    // and end at 3, leaving "a"; a text of blanks only moves start up to end and gives an empty
    // string.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}
