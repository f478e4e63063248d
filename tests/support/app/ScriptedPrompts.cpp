/*
 * Answers from three queues filled beforehand and logs each question in the order asked. The three
 * file panels share one queue and one log through nextFile(), while a text prompt is logged twice:
 * as an alert with its title, and in full among the text prompts.
 */
#include "support/app/ScriptedPrompts.h"

#include "shell/FormHelpers.h"

#include <utility>

QStringList ScriptedPrompts::alertTitles() const
{
    QStringList titles;
    for (const Asked& asked : m_alerts)
        titles.append(asked.alert.title);
    return titles;
}

int ScriptedPrompts::ask(QWidget*, const Alert& alert)
{
    // The member is emptied before the call, so the callback runs once and may itself register
    // another for a later alert.
    if (auto look = std::exchange(m_onNextAlert, {}))
        look();
    QList<Button> buttons = alert.buttons;
    if (buttons.isEmpty())
        buttons.append(Button { alertOKButtonText(), Role::accept, {} });
    // Starts from the first cancel button, else -1. A scripted text replaces that only if a button
    // bears it: "Delete" on { Delete, Cancel } gives 0, no script gives 1.
    int answer = -1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i].role == Role::cancel) {
            answer = int(i);
            break;
        }
    }
    if (!m_buttons.isEmpty()) {
        const QString wanted = m_buttons.dequeue();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i].text == wanted) {
                answer = int(i);
                break;
            }
        }
    }
    m_alerts.append(Asked { alert, answer });
    return answer;
}

std::optional<QString> ScriptedPrompts::askText(QWidget*, const TextPrompt& prompt)
{
    m_alerts.append(Asked { Alert { prompt.title, {}, {}, Style::information, {} }, 0 });
    m_textPrompts.append(prompt);
    if (m_texts.isEmpty())
        return std::nullopt;
    return m_texts.dequeue();
}

std::optional<QString> ScriptedPrompts::nextFile(const FilePanel& panel)
{
    m_panels.append(panel);
    if (m_files.isEmpty())
        return std::nullopt;
    return m_files.dequeue();
}

std::optional<QString> ScriptedPrompts::openFile(QWidget*, const FilePanel& panel)
{
    return nextFile(panel);
}

std::optional<QString> ScriptedPrompts::saveFile(QWidget*, const FilePanel& panel)
{
    return nextFile(panel);
}

std::optional<QString> ScriptedPrompts::chooseFolder(QWidget*, const FilePanel& panel)
{
    return nextFile(panel);
}
