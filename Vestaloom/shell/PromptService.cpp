/*
 * Shows the application's questions as modal Qt dialogs and turns what the user did into a plain
 * value. The conveniences build an Alert and go through the virtual ask(), so another
 * implementation of the service answers them too. The dialogs live on the stack: each call runs
 * its dialog's event loop, reads the result while the widgets still exist, and destroys them on
 * return. File panels go straight to QFileDialog's static calls, and an empty path becomes an
 * empty optional.
 */
#include "shell/PromptService.h"

#include "design/DSModifiers.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

QWidget* windowOf(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

QMessageBox::ButtonRole buttonRole(PromptService::Role role)
{
    // The switch has no default label, so a compiler can warn when a new role is not handled;
    // accept leaves the switch and shares the final return.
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

// Qt gives a box the width of its title and wraps the message in it: a short message took three
// lines. As a desktop dialog does, the message has the width it needs on one line, up to about
// sixty characters, and wraps beyond.
void fitToMessage(QMessageBox& box, const QString& message)
{
    if (message.isEmpty())
        return;
    // QMessageBox gives no access to the label of its informative text, so it is found by its
    // content. When no label holds exactly this message, the box keeps the width Qt gives it.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() != message)
            continue;
        const QFontMetrics metrics(label->font());
        int natural = 0;
        for (const QString& line : message.split(u'\n'))
            natural = std::max(natural, metrics.horizontalAdvance(line));
        // The label draws its text inside its margins and indent.
        const QMargins margins = label->contentsMargins();
        const int frame = margins.left() + margins.right() + std::max(0, label->indent()) + 2 * label->margin() + 2;
        // With an average character of 7 pixels and a frame of 2, a line of 300 pixels asks for
        // 302, while one of 900 stops at 420 + 2 and wraps.
        label->setMinimumWidth(std::min(natural, 60 * metrics.averageCharWidth()) + frame);
        return;
    }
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
    // The destructive button is first in the list, so its index is 0. Cancel is 1, and a box
    // dismissed without a click also yields 1, which counts as a refusal. Changing the order of
    // the buttons would change what true means.
    return ask(parent, alert) == 0;
}

int DialogPromptService::ask(QWidget* parent, const Alert& alert)
{
    QMessageBox box(windowOf(parent));
    // A window-modal dialog blocks the windows above it in the parent chain; without a parent it
    // would block none, hence application-modal.
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.setIcon(icon(alert.style));
    box.setWindowTitle(QStringLiteral("Vestaloom"));
    // Keeps a title that contains markup, such as a name typed by the user, from being shown as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    // Has to follow setInformativeText(): the search needs a label that already holds the message.
    fitToMessage(box, alert.message);
    if (!alert.identifier.isEmpty())
        box.setObjectName(alert.identifier);

    // A copy, because the alert is const and an empty list receives its "OK" here, at index 0.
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
        // The first cancel button alone becomes the Escape button and the index for a dismissed
        // box; later ones are ordinary buttons.
        if (buttons[i].role == Role::cancel && cancelIndex < 0) {
            cancelIndex = int(i);
            box.setEscapeButton(button);
        }
        // An accept button takes Return only in first place. [accept, cancel] defaults to accept,
        // [destructive, cancel] to cancel through the fallback after the loop.
        if (i == 0 && buttons[i].role == Role::accept)
            box.setDefaultButton(button);
        made.append(button);
    }
    // A question that can lose something answers Return with its cancel button, as Escape does.
    if (!box.defaultButton() && cancelIndex >= 0)
        box.setDefaultButton(qobject_cast<QPushButton*>(made[cancelIndex]));
    box.exec();
    // The answer is looked up in made, which keeps the order of the alert, since the box may
    // arrange its buttons differently on each desktop. A button not found there gives -1, and then
    // the cancel index is returned, itself -1 when there is no cancel button.
    const int chosen = int(made.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : cancelIndex;
}

std::optional<QString> DialogPromptService::askText(QWidget* parent, const TextPrompt& prompt)
{
    QDialog dialog(windowOf(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setWindowTitle(QStringLiteral("Vestaloom"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(sheetHeading(prompt.title, &dialog));
    auto* field = new QLineEdit(prompt.initialText, &dialog);
    field->setObjectName(prompt.identifier);
    field->setPlaceholderText(prompt.placeholder);
    field->setAccessibleName(prompt.placeholder);
    field->setMinimumWidth(260);
    layout->addWidget(field);
    auto* cancel = new QPushButton(appText("Annuler"), &dialog);
    cancel->setAccessibleName(cancel->text());
    // Push buttons in a dialog are auto-default and would take over Return when focused; this one
    // leaves it to the accept button.
    cancel->setAutoDefault(false);
    auto* accept = new QPushButton(prompt.acceptText, &dialog);
    accept->setAccessibleName(accept->text());
    accept->setDefault(true);
    layout->addLayout(sheetButtonRow(cancel, accept));
    const auto follow = [accept, field] { accept->setEnabled(!field->text().trimmed().isEmpty()); };
    QObject::connect(field, &QLineEdit::textChanged, accept, follow);
    // The initial text was set before the connection, so the first state of the button has to be
    // computed by hand: a blank initial text starts it disabled.
    follow();
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The blank test is repeated on the final text, so that acceptance by another route than the
    // button still yields nothing. Trimming serves the test only: " Nom " is returned with its
    // spaces.
    if (dialog.exec() != QDialog::Accepted || field->text().trimmed().isEmpty())
        return std::nullopt;
    return field->text();
}

std::optional<QString> DialogPromptService::openFile(QWidget* parent, const FilePanel& panel)
{
    // QFileDialog expects its filters in one string, separated by two semicolons.
    const QString path
        = QFileDialog::getOpenFileName(windowOf(parent), panel.title, startFolder(panel), panel.nameFilters.join(";;"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> DialogPromptService::saveFile(QWidget* parent, const FilePanel& panel)
{
    // The start folder and the suggested name make one path, so the panel opens in that folder
    // with the name filled in: "/tmp" and "a.json" give "/tmp/a.json".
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
