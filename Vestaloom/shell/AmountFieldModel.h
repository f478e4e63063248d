// AmountFieldModel: keeps a money amount and the text typed for it in step, without rewriting what is typed.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <optional>

// The rules of the amount field, without widgets. The view forwards its text edits
// (setText), its focus changes (setFocused) and the caller's amount (setValue); it shows text().
// - A typed text that reads as a number sets the amount at once; blanks clear it; an unreadable
//   text leaves it alone.
// - An amount set from outside rewrites the text, unless the field has the focus or the text
//   already reads as that amount.
// - Losing the focus writes the amount back in the locale's notation (no grouping, 0–2 decimals).
// Signals only on a real change.
class AmountFieldModel : public QObject
{
    Q_OBJECT
public:
    explicit AmountFieldModel(
        std::optional<double> value = std::nullopt, const QLocale& locale = QLocale(), QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    std::optional<double> value() const { return m_value; }
    bool focused() const { return m_focused; }

    void setText(const QString& text);
    void setValue(std::optional<double> value);
    void setFocused(bool focused);

signals:
    void textChanged(const QString& text);
    void valueChanged(std::optional<double> value);

private:
    void assignText(const QString& text);
    void assignValue(std::optional<double> value);

    QLocale m_locale;
    QString m_text;
    std::optional<double> m_value;
    bool m_focused = false;
};
