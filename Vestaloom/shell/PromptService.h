// PromptService: every alert, confirmation, text prompt and file panel of the application.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Screens never create a QMessageBox or QFileDialog themselves: they ask this service, which the
// application answers with real dialogs (DialogPromptService) and tests with a double answered
// in advance (tests/support/app/ScriptedPrompts: "next button", "next file", "next text").
//
// Synchronous: each call shows a window-modal dialog over `parent`'s window, runs a local event
// loop and returns the answer. Callers must therefore not hold pointers that a reentrant event
// (a store change, a menu command) could invalidate across the call: keep ids, re-fetch after.
class PromptService
{
public:
    enum class Style { information, warning, critical };
    enum class Role {
        accept, // the default, affirmative button
        destructive, // "Supprimer", "Quitter quand même" …
        cancel // "Annuler": also the answer when the dialog is closed by Escape or the window
    };
    struct Button {
        QString text;
        Role role = Role::accept;
        QString identifier; // object name, e.g. "vestaloom.item.delete.confirm"; may be empty
    };
    struct Alert {
        QString title; // the bold message ("Une saisie est en cours")
        QString message; // the informative text below it; may be empty
        QList<Button> buttons; // in display order; none means a single "OK"
        Style style = Style::warning;
        QString identifier; // object name of the dialog; may be empty
    };
    // A one-line prompt whose accept button stays disabled while the text is blank.
    struct TextPrompt {
        QString title; // "Enregistrer la recherche"
        QString placeholder; // "Nom"
        QString acceptText; // "Enregistrer"
        QString identifier; // object name of the text field
        QString initialText;
    };
    struct FilePanel {
        QString title;
        QStringList nameFilters; // "Fichiers JSON (*.json)"
        QString suggestedName; // save panels: the default file name
        QString directory; // start folder; empty: the user's documents
    };

    virtual ~PromptService() = default;

    // The index in alert.buttons of the button chosen; the index of the cancel button (or -1 when
    // there is none) when the dialog is dismissed otherwise. With no buttons: 0 after "OK".
    virtual int ask(QWidget* parent, const Alert& alert) = 0;
    // The text typed when the accept button was chosen; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const TextPrompt& prompt) = 0;
    // Absolute paths; nothing when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FilePanel& panel) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FilePanel& panel) = 0;
    virtual std::optional<QString> chooseFolder(QWidget* parent, const FilePanel& panel) = 0;

    // Conveniences over ask(): a message with one "OK" button; a destructive confirmation with
    // the given button and "Annuler", true when the destructive button was chosen.
    void inform(QWidget* parent, const QString& title, const QString& message, Style style = Style::information);
    bool confirm(QWidget* parent, const QString& title, const QString& message, const QString& destructiveText,
        const QString& destructiveIdentifier = QString());
};

// The application's prompts: QMessageBox, a small text dialog and QFileDialog, window-modal.
class DialogPromptService : public PromptService
{
public:
    int ask(QWidget* parent, const Alert& alert) override;
    std::optional<QString> askText(QWidget* parent, const TextPrompt& prompt) override;
    std::optional<QString> openFile(QWidget* parent, const FilePanel& panel) override;
    std::optional<QString> saveFile(QWidget* parent, const FilePanel& panel) override;
    std::optional<QString> chooseFolder(QWidget* parent, const FilePanel& panel) override;
};
