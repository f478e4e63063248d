/*
 * Typing goes through setText and outside changes through setValue, and both end in the assign
 * helpers, which emit only when something differs.
 */
#include "shell/AmountFieldModel.h"

#include "store/DecimalInput.h"

AmountFieldModel::AmountFieldModel(std::optional<double> value, const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_locale(locale)
    , m_text(DecimalInput::format(value, locale))
    , m_value(value)
{
}

void AmountFieldModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    // The text is kept even if it cannot be read; the amount then stays at its last value.
    assignText(text);
    if (text.trimmed().isEmpty()) {
        assignValue(std::nullopt);
        return;
    }
    if (const std::optional<double> parsed = DecimalInput::parse(text, m_locale))
        assignValue(parsed);
}

void AmountFieldModel::setValue(std::optional<double> value)
{
    if (value == m_value)
        return;
    assignValue(value);
    // The text being typed stays; setFocused(false) writes the new amount later.
    if (m_focused)
        return;
    const std::optional<double> shown
        = m_text.trimmed().isEmpty() ? std::nullopt : DecimalInput::parse(m_text, m_locale);
    // Compares amounts, not spellings, so a different notation for the same number is not
    // rewritten.
    if (shown != value)
        assignText(DecimalInput::format(value, m_locale));
}

void AmountFieldModel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    // This also replaces unreadable text with the last amount, or with the format of no amount.
    if (!focused)
        assignText(DecimalInput::format(m_value, m_locale));
}

void AmountFieldModel::assignText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

void AmountFieldModel::assignValue(std::optional<double> value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}
