// DSAmountField: the text field of a money amount, shared by the editors; and the legal warranty's default length.
#pragma once

#include "shell/AmountFieldModel.h"

#include <QLineEdit>
#include <optional>

class UserDefaults;

// A line edit with the placeholder "0" over an AmountFieldModel: the caller reads value() and
// valueChanged (at every keystroke that yields a number) and may setValue() at any time. The
// label is the field's accessible name; forms show it beside the field.
class DSAmountField : public QLineEdit
{
    Q_OBJECT
public:
    DSAmountField(const QString& label, std::optional<double> value, QWidget* parent = nullptr);

    QString label() const { return accessibleName(); }
    std::optional<double> value() const { return m_model.value(); }
    void setValue(std::optional<double> value) { m_model.setValue(value); }
    AmountFieldModel& model() { return m_model; }

signals:
    void valueChanged(std::optional<double> value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    AmountFieldModel m_model;
};

// The months of the legal warranty a new item gets, or nothing when it gets none: the
// settings "legalWarrantyEnabled" and "legalWarrantyMonths" when written, else the legal
// warranty policy of the locale's region, else 24. Reads both at every call.
std::optional<int> effectiveLegalWarrantyMonths(const UserDefaults& defaults, const QLocale& locale = QLocale());
