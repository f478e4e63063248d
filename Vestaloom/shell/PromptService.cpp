#include "shell/PromptService.h"

#include "design/DSModifiers.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace
{

QWidget* windowOf(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

QMessageBox::ButtonRole buttonRole(PromptService::Role role)
{
    switch (role) {
    case PromptService::Role::destructive:
        return QMessageBox::DestructiveRole;
    case PromptService::Role::cancel:
        return QMessageBox::RejectRole;
    case PromptService::Role::accept:
        break;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon icon(PromptService::Style style)
{
    switch (style) {
    case PromptService::Style::information:
        return QMessageBox::Information;
    case PromptService::Style::critical:
        return QMessageBox::Critical;
    case PromptService::Style::warning:
        break;
    }
    return QMessageBox::Warning;
}

QString startFolder(const PromptService::FilePanel& panel)
{
    if (!panel.directory.isEmpty())
        return panel.directory;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

void PromptService::inform(QWidget* parent, const QString& title, const QString& message, Style style)
{
    ask(parent, Alert { title, message, { Button { alertOKButtonText(), Role::accept, {} } }, style, {} });
}

bool PromptService::confirm(QWidget* parent, const QString& title, const QString& message,
    const QString& destructiveText, const QString& destructiveIdentifier)
{
    const Alert alert { title, message,
        { Button { destructiveText, Role::destructive, destructiveIdentifier },
            Button { appText("Annuler"), Role::cancel, {} } },
        Style::warning, {} };
    return ask(parent, alert) == 0;
}

int DialogPromptService::ask(QWidget* parent, const Alert& alert)
{
    QMessageBox box(windowOf(parent));
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.setIcon(icon(alert.style));
    box.setWindowTitle(QStringLiteral("Vestaloom"));
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    if (!alert.identifier.isEmpty())
        box.setObjectName(alert.identifier);

    QList<Button> buttons = alert.buttons;
    if (buttons.isEmpty())
        buttons.append(Button { alertOKButtonText(), Role::accept, {} });
    QList<QAbstractButton*> made;
    int cancelIndex = -1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box.addButton(buttons[i].text, buttonRole(buttons[i].role));
        button->setAccessibleName(buttons[i].text);
        if (!buttons[i].identifier.isEmpty())
            button->setObjectName(buttons[i].identifier);
        if (buttons[i].role == Role::destructive)
            dsDestructiveRole(button);
        if (buttons[i].role == Role::cancel && cancelIndex < 0) {
            cancelIndex = int(i);
            box.setEscapeButton(button);
        }
        if (i == 0 && buttons[i].role == Role::accept)
            box.setDefaultButton(button);
        made.append(button);
    }
    box.exec();
    const int chosen = int(made.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : cancelIndex;
}

std::optional<QString> DialogPromptService::askText(QWidget* parent, const TextPrompt& prompt)
{
    QDialog dialog(windowOf(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setWindowTitle(QStringLiteral("Vestaloom"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(prompt.title, &dialog);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* field = new QLineEdit(prompt.initialText, &dialog);
    field->setObjectName(prompt.identifier);
    field->setPlaceholderText(prompt.placeholder);
    field->setAccessibleName(prompt.placeholder);
    field->setMinimumWidth(260);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* cancel = buttons->addButton(appText("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setAccessibleName(cancel->text());
    QPushButton* accept = buttons->addButton(prompt.acceptText, QDialogButtonBox::AcceptRole);
    accept->setAccessibleName(accept->text());
    accept->setDefault(true);
    layout->addWidget(buttons);
    const auto follow = [accept, field] { accept->setEnabled(!field->text().trimmed().isEmpty()); };
    QObject::connect(field, &QLineEdit::textChanged, accept, follow);
    follow();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || field->text().trimmed().isEmpty())
        return std::nullopt;
    return field->text();
}

std::optional<QString> DialogPromptService::openFile(QWidget* parent, const FilePanel& panel)
{
    const QString path
        = QFileDialog::getOpenFileName(windowOf(parent), panel.title, startFolder(panel), panel.nameFilters.join(";;"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> DialogPromptService::saveFile(QWidget* parent, const FilePanel& panel)
{
    const QString start = QDir(startFolder(panel)).filePath(panel.suggestedName);
    const QString path
        = QFileDialog::getSaveFileName(windowOf(parent), panel.title, start, panel.nameFilters.join(";;"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> DialogPromptService::chooseFolder(QWidget* parent, const FilePanel& panel)
{
    const QString path = QFileDialog::getExistingDirectory(windowOf(parent), panel.title, startFolder(panel));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}
