// The category editor sheet: name, symbol, colour and expected lifetime.
#pragma once

#include "reference/ReferenceEditorSheet.h"

#include <optional>

class ColorField;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The lifetime is shown in whole years (the stored months to the nearest year), but written
// only when the user changed it: a lifetime that is not a whole number of years survives an
// edit of the name or the colour.
class CategoryEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    CategoryEditor(AppServices& services, std::optional<QUuid> category, QWidget* parent = nullptr);

    QComboBox* symbolPicker() const { return m_symbol; }
    QSpinBox* lifespan() const { return m_years; }
    QLabel* lifespanText() const { return m_yearsText; }
    ColorField* colorField() const { return m_color; }

    // The editor's first number of years for a stored lifetime: months / 12, halves away from zero.
    static int initialYears(const std::optional<qint64>& months);

protected:
    QUuid write(ModelContext& context) override;

private:
    void fillSymbols(const QString& current);

    std::optional<QUuid> m_category;
    QLineEdit* m_name;
    QComboBox* m_symbol;
    QString m_chosenSymbol; // what is saved; a stored empty symbol stays empty until one is picked
    ColorField* m_color;
    QSpinBox* m_years;
    QLabel* m_yearsText;
    int m_initialYears = 0;
};
