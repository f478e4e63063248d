/*
 * Builds a form from a stored category, or from defaults when no record is found, and copies the
 * form into a record on save. The constructor fills the widgets before it connects them, so the
 * lifetime label and the required-name check are each run once by hand for the starting state. The
 * chosen symbol and the first number of years live in members beside the widgets, because the
 * widgets alone cannot show every stored value. write() relies on both to leave untouched values
 * as they were.
 */
#include "reference/CategoryEditor.h"

#include "design/DSSymbol.h"
#include "model/EquipmentCategory.h"
#include "reference/CategorySymbolChoice.h"
#include "reference/ColorField.h"
#include "reference/ReferenceEditorIds.h"
#include "reference/ReferenceRecords.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

CategoryEditor::CategoryEditor(AppServices& services, std::optional<QUuid> category, QWidget* parent)
    : ReferenceEditorSheet(services,
        appText(
            recordById<EquipmentCategory>(services.context, category) ? "Modifier la catégorie" : "Nouvelle catégorie"),
        parent)
    , m_category(category)
{
    const EquipmentCategory* stored = recordById<EquipmentCategory>(services.context, category);
    m_name = textField(EditorFieldIds::name, stored ? stored->name() : QString(), appText("Requis"));
    m_symbol = new QComboBox(this);
    m_symbol->setObjectName(EditorFieldIds::symbol);
    m_symbol->setAccessibleName(appText("Icône"));
    m_chosenSymbol = stored ? stored->symbol() : QStringLiteral("shippingbox");
    fillSymbols(m_chosenSymbol);
    m_color = new ColorField(colorFromHex(stored ? stored->colorHex() : QStringLiteral("#4A90E2")), this);
    m_color->setObjectName(EditorFieldIds::color);
    m_color->setAccessibleName(appText("Couleur"));
    m_initialYears = stored ? initialYears(stored->expectedLifespanMonths()) : 0;
    m_years = new QSpinBox(this);
    m_years->setObjectName(EditorFieldIds::lifespan);
    m_years->setAccessibleName(appText("Durée de vie attendue"));
    // The range grows to hold a long stored lifetime: 600 months give 50 years, and a maximum of
    // 40 would clamp the box to a value that write() takes for a change.
    m_years->setRange(0, std::max(40, m_initialYears));
    m_years->setValue(m_initialYears);
    m_years->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_years->setFixedWidth(64);
    m_yearsText = new QLabel(this);
    m_yearsText->setObjectName(EditorFieldIds::lifespanText);
    m_yearsText->setTextFormat(Qt::PlainText);
    const auto showYears = [this](int years) {
        m_yearsText->setText(
            years <= 0 ? appText("Non renseignée") : appText("%lld an(s)", { QString::number(years) }));
    };
    // The value was set before the connection below, so the label needs this first call.
    showYears(m_initialYears);
    connect(m_years, &QSpinBox::valueChanged, this, showYears);
    auto* lifetime = new QHBoxLayout();
    lifetime->addWidget(m_yearsText, 1);
    lifetime->addWidget(m_years);

    QFormLayout* form = addSection();
    form->addRow(appText("Nom"), m_name);
    form->addRow(appText("Icône"), m_symbol);
    form->addRow(appText("Couleur"), m_color);
    form->addRow(appText("Durée de vie attendue"), lifetime);
    body()->addStretch();
    // Picking another symbol drops "Icône actuelle" until the sheet is opened again.
    connect(m_symbol, &QComboBox::activated, this, [this](int index) {
        m_chosenSymbol = m_symbol->itemData(index).toString();
        // A count other than the catalogue's means the extra entry for an unlisted symbol is still
        // there; refilling removes it once a listed symbol is chosen.
        if (m_symbol->count() != CategorySymbols::catalogue().size())
            fillSymbols(m_chosenSymbol);
    });
    const auto check = [this] { setMissingRequired(trimmedText(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 420, 260 }, { 480, 300 });
}

int CategoryEditor::initialYears(const std::optional<qint64>& months)
{
    if (!months || *months < 1)
        return 0;
    // 18 months are 1.5 years and show as 2; 5 months show as 0, like no lifetime at all, though
    // write() keeps the 5 as long as the box stays at 0.
    return int(std::lround(double(*months) / 12.0));
}

void CategoryEditor::fillSymbols(const QString& current)
{
    // clear() and the first addItem() move the current index; the blocker hides those passing
    // values from listeners of the box.
    const QSignalBlocker blocker(m_symbol);
    m_symbol->clear();
    for (const CategorySymbolChoice& choice : CategorySymbols::choices(current))
        m_symbol->addItem(DSSymbol::icon(choice.symbol), choice.title, choice.symbol);
    // An empty symbol selects no entry, and is kept as it is until one is picked.
    m_symbol->setCurrentIndex(m_symbol->findData(current));
}

QUuid CategoryEditor::write(ModelContext& context)
{
    const QString name = trimmedText(m_name->text());
    EquipmentCategory* category = recordById<EquipmentCategory>(&context, m_category);
    const bool isNew = !category;
    // The symbol and colour given here do not last: the setters below replace them for new and
    // stored records alike.
    if (isNew)
        category = context.insert(std::make_unique<EquipmentCategory>(QUuid::createUuid(), name,
            QStringLiteral("shippingbox"), QStringLiteral("#4A90E2"), services().now(), std::nullopt));
    category->setName(name);
    category->setSymbol(m_chosenSymbol);
    category->setColorHex(hexText(m_color->color()));
    const int years = m_years->value();
    // The box is compared with its first value, not with the months: 18 months shown as 2 stay 18
    // when 2 is saved, while 3 writes 36. A new record has no months to keep, so its value is
    // written in any case, with 0 as no lifetime.
    if (isNew || years != m_initialYears)
        category->setExpectedLifespanMonths(years > 0 ? std::optional<qint64>(qint64(years) * 12) : std::nullopt);
    return category->id();
}
