// ScriptedPrompts: the prompts service of the tests, answered in advance.
#pragma once

#include "shell/PromptService.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

// Each question takes the next scripted answer of its kind and records what was asked:
//   prompts.answerNext("Abandonner");        // the button of that text (else: cancel)
//   prompts.answerNextFile("/tmp/x.json");   // open/save/folder panels (else: cancelled)
//   prompts.answerNextText("Cuisine");       // text prompts (else: cancelled)
// An alert with no scripted answer is cancelled (its cancel button, else -1) and still recorded,
// so a test sees unexpected questions in alerts().
class ScriptedPrompts : public PromptService
{
public:
    struct Asked {
        Alert alert;
        int answer;
    };

    void answerNext(const QString& buttonText) { m_buttons.enqueue(buttonText); }
    void answerNextFile(const QString& path) { m_files.enqueue(path); }
    void answerNextText(const QString& text) { m_texts.enqueue(text); }
    // Runs once when the next alert is asked, to look at the screen while the question is up.
    void onNextAlert(std::function<void()> look) { m_onNextAlert = std::move(look); }

    const QList<Asked>& alerts() const { return m_alerts; }
    const QList<FilePanel>& panels() const { return m_panels; }
    const QList<TextPrompt>& textPrompts() const { return m_textPrompts; }
    QStringList alertTitles() const;
    // Answers not used yet (a test checks it is empty at the end).
    qsizetype unusedAnswers() const { return m_buttons.size() + m_files.size() + m_texts.size(); }

    int ask(QWidget* parent, const Alert& alert) override;
    std::optional<QString> askText(QWidget* parent, const TextPrompt& prompt) override;
    std::optional<QString> openFile(QWidget* parent, const FilePanel& panel) override;
    std::optional<QString> saveFile(QWidget* parent, const FilePanel& panel) override;
    std::optional<QString> chooseFolder(QWidget* parent, const FilePanel& panel) override;

private:
    std::optional<QString> nextFile(const FilePanel& panel);

    QQueue<QString> m_buttons;
    QQueue<QString> m_files;
    QQueue<QString> m_texts;
    QList<Asked> m_alerts;
    QList<FilePanel> m_panels;
    QList<TextPrompt> m_textPrompts;
    std::function<void()> m_onNextAlert;
};
