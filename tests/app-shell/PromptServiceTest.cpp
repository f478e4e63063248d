// The application's one-line prompt: its accept button waits for a name that is not blank.
#include "shell/PromptService.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Drives the real modal dialogs of the prompt service and checks the text prompt, the width of
// alerts and the answer to Return. Asking blocks in the dialog's own event loop, so a test first
// queues a zero-delay timer; it fires once that loop runs, finds the active modal widget, inspects
// it and closes it. What the timer saw goes into locals that are checked after the call returns.
// Buttons are looked up by their visible text, with null when none matches.
QPushButton* buttonNamed(QWidget* dialog, const QString& text)
{
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(PromptServiceTest, TheTextPromptAcceptsOnlyATextThatIsNotBlank)
{
    struct Case {
        QString typed;
        bool acceptEnabled;
        std::optional<QString> answer;
    };
    // A blank text leaves the accept button disabled, so those cases end through "Annuler" and
    // give no answer. "Cuisine " has a trailing space that must survive.
    const QList<Case> cases {
        { QString(), false, std::nullopt }, { QStringLiteral("   \t"), false, std::nullopt },
        { QStringLiteral("Cuisine "), true, QStringLiteral("Cuisine ") }, // returned as typed
    };
    DialogPromptService prompts;
    PromptService::TextPrompt prompt;
    prompt.title = QStringLiteral("Enregistrer la recherche");
    prompt.placeholder = QStringLiteral("Nom");
    prompt.acceptText = QStringLiteral("Enregistrer");
    prompt.identifier = QStringLiteral("vestaloom.saved-filters.name");
    prompt.initialText = QStringLiteral("ancien");
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the timer never
        // reads the button.
        bool enabled = !c.acceptEnabled;
        QString placeholder;
        QString initial;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->findChild<QLineEdit*>(prompt.identifier);
            ASSERT_NE(field, nullptr);
            placeholder = field->placeholderText();
            initial = field->text();
            // Replaces the initial text, so the button state read afterwards reflects the typed
            // text; the initial text has to be saved before this.
            field->setText(c.typed);
            QPushButton* accept = buttonNamed(dialog, QStringLiteral("Enregistrer"));
            ASSERT_NE(accept, nullptr);
            enabled = accept->isEnabled();
            // One of the two buttons must be clicked, since askText() returns only when the dialog
            // closes.
            if (enabled)
                accept->click();
            else
                buttonNamed(dialog, QStringLiteral("Annuler"))->click();
        });
        const auto answer = prompts.askText(nullptr, prompt);
        EXPECT_EQ(enabled, c.acceptEnabled) << c.typed.toStdString();
        EXPECT_EQ(answer, c.answer) << c.typed.toStdString();
        EXPECT_EQ(placeholder, "Nom");
        EXPECT_EQ(initial, "ancien");
    }
}

// Qt sized a box to its title and wrapped even a short message over three lines: the message
// has the width it needs, up to the width of a desktop dialog, and wraps only beyond it.
TEST(PromptServiceTest, AnAlertIsAsWideAsItsMessageUpToADialogsWidth)
{
    struct Case {
        QString message;
        int lines;
    };
    const QString longMessage = QString::fromUtf8("Vos modifications n’ont pas pu être enregistrées : une fiche a été "
                                                  "modifiée ou supprimée entre-temps. ")
                                    .repeated(3);
    const QList<Case> cases {
        { QString::fromUtf8("Le calendrier n’a pas pu être enregistré."), 1 },
        { QString::fromUtf8("La base de données Vestaloom est occupée par un autre programme. Réessayez dans un "
                            "instant."),
            2 },
        { longMessage, 6 },
    };
    DialogPromptService prompts;
    for (const Case& c : cases) {
        int lines = 0;
        int width = 0;
        int limit = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Applies any pending layout so that the label has its final width before it is
            // measured.
            box->layout()->activate();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // The box can hold other labels, such as its icon, so the message label is
                // recognised by its text.
                if (label->text() != c.message)
                    continue;
                const QFontMetrics metrics(label->font());
                const QMargins margins = label->contentsMargins();
                // The height the text needs at the label's present width, less the margins,
                // divided by the line spacing. For instance a height of 40 with margins of 2 and 2
                // and a spacing of 17 gives 36 / 17, so 2 lines.
                lines = (label->heightForWidth(label->width()) - margins.top() - margins.bottom())
                    / metrics.lineSpacing();
                width = label->width();
                // Sixty average characters in the label's own font, so the bound follows the font
                // in use. With an average of 7 pixels it is 422, and the check below accepts up to
                // 462.
                limit = 60 * metrics.averageCharWidth() + 2;
            }
            box->buttons().first()->click();
        });
        prompts.ask(nullptr,
            PromptService::Alert { QStringLiteral("Enregistrement impossible"), c.message,
                { PromptService::Button { QStringLiteral("OK"), PromptService::Role::accept, {} } },
                PromptService::Style::critical, {} });
        // Also proves that the message label was found, because the count stays 0 otherwise.
        EXPECT_GE(lines, 1) << c.message.toStdString();
        EXPECT_LE(lines, c.lines) << c.message.toStdString();
        EXPECT_LE(width, limit + 40) << c.message.toStdString();
    }
}

// Return in a question answers its first button only when that button accepts; a question
// whose first button discards or deletes answers Return with its cancel button.
TEST(PromptServiceTest, ReturnNeverChoosesTheButtonThatDiscards)
{
    using Button = PromptService::Button;
    using Role = PromptService::Role;
    struct Case {
        const char* name;
        QList<Button> buttons;
        // Index into the buttons above, which is what ask() returns.
        int answerOnReturn;
    };
    const QList<Case> cases {
        { "accept first",
            { Button { QStringLiteral("Enregistrer"), Role::accept, {} },
                Button { QStringLiteral("Annuler"), Role::cancel, {} } },
            0 },
        { "discard first",
            { Button { QStringLiteral("Abandonner"), Role::destructive, {} },
                Button { QStringLiteral("Continuer la saisie"), Role::cancel, {} } },
            1 },
        { "cancel first",
            { Button { QStringLiteral("Annuler"), Role::cancel, {} },
                Button { QStringLiteral("Supprimer"), Role::destructive, {} } },
            0 },
    };
    DialogPromptService prompts;
    for (const Case& c : cases) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The key goes to the box, not to a particular button, so the box's default button
            // decides the answer.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const int answer = prompts.ask(nullptr,
            PromptService::Alert { QStringLiteral("Abandonner la saisie en cours ?"), QString(), c.buttons,
                PromptService::Style::warning, {} });
        EXPECT_EQ(answer, c.answerOnReturn) << c.name;
    }
}

} // namespace
