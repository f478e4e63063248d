/*
 * Joins a line edit to AmountFieldModel, which decides when text and amount change, and works out
 * the default warranty length from settings and locale.
 */
#include "shell/AmountField.h"

#include "analytics/LegalWarrantyPolicy.h"
#include "defaults/UserDefaults.h"

#include <QFocusEvent>

DSAmountField::DSAmountField(const QString& label, std::optional<double> value, QWidget* parent)
    : QLineEdit(parent)
    , m_model(value)
{
    setAccessibleName(label);
    setPlaceholderText(QStringLiteral("0"));
    setText(m_model.text());
    // textEdited reports typing only, so text set by the model does not return as an edit.
    connect(this, &QLineEdit::textEdited, &m_model, &AmountFieldModel::setText);
    connect(&m_model, &AmountFieldModel::textChanged, this, [this](const QString& text) {
        // setText() moves the cursor to the end, so text already shown is left alone.
        if (text != QLineEdit::text())
            setText(text);
    });
    connect(&m_model, &AmountFieldModel::valueChanged, this, &DSAmountField::valueChanged);
}

void DSAmountField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_model.setFocused(true);
}

void DSAmountField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_model.setFocused(false);
}

std::optional<int> effectiveLegalWarrantyMonths(const UserDefaults& defaults, const QLocale& locale)
{
    const std::optional<bool> enabled = defaults.boolValue(QStringLiteral("legalWarrantyEnabled"));
    const std::optional<int> policy = LegalWarrantyPolicy::defaultDurationMonths(locale);
    // Only a stored false stops here. With no setting, a region without a policy gets nothing;
    // with true, it gets the stored months or 24.
    if (enabled == false)
        return std::nullopt;
    if (!enabled && !policy)
        return std::nullopt;
    if (const std::optional<qint64> months = defaults.integerValue(QStringLiteral("legalWarrantyMonths")))
        return int(*months);
    return policy.value_or(24);
}
