// The application's one-line prompt: its accept button waits for a name that is not blank.
#include "shell/PromptService.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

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
            field->setText(c.typed);
            QPushButton* accept = buttonNamed(dialog, QStringLiteral("Enregistrer"));
            ASSERT_NE(accept, nullptr);
            enabled = accept->isEnabled();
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

} // namespace
