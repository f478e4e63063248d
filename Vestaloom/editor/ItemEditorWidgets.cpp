/*
 * Builds and tunes small controls for the editor's sections, keeping its state on the widgets
 * themselves: a choice's symbol name sits in the combo box's item data, and a guarded control
 * carries a dynamic property. Icons are drawn from that stored name, so a palette change can
 * redraw them. Wheel guarding puts one event filter under the given root and installs it on the
 * combo boxes and spin boxes not yet marked.
 */
#include "editor/ItemEditorWidgets.h"

#include "calendar/Calendar.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ItemEditorWidgets
{
namespace
{
QFont captionFont()
{
    return DSFont::style(DSTextStyle::caption);
}

QFont calloutFont()
{
    return DSFont::style(DSTextStyle::callout);
}

// Keeps a choice's symbol name beside its icon so the icon can be redrawn. The box's model must
// store custom roles, which the QStringListModel set by fillPicker does not.
constexpr int symbolRole = Qt::UserRole + 64;

QIcon tinted(const QString& symbol, const QPalette& palette, int side)
{
    QIcon icon;
    // One pixmap per scale gives QIcon a sharp image on standard and high-density screens.
    for (const qreal ratio : { 1.0, 2.0 })
        icon.addPixmap(DSSymbol::pixmap(symbol, side, palette.color(QPalette::Active, QPalette::ButtonText), ratio));
    return icon;
}

void tintChoice(QComboBox* box, int index)
{
    const QString symbol = box->itemData(index, symbolRole).toString();
    if (!symbol.isEmpty())
        box->setItemIcon(index, tinted(symbol, box->palette(), box->iconSize().height()));
}

// Turns a wheel aimed at an unfocused control back to the control's parents (the scroll area).
class WheelGuard : public QObject
{
public:
    static constexpr char name[] = "vestaloom.wheelGuard";

    explicit WheelGuard(QObject* parent)
        : QObject(parent)
    {
        // The class has no Q_OBJECT, so guardWheel finds an existing guard by this name, not by
        // type.
        setObjectName(QLatin1String(name));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control->hasFocus())
            return false;
        // Returning true keeps the event from the control, while leaving it ignored makes Qt offer
        // it to the parent; an accepted event would stop here and the form would not scroll.
        event->ignore();
        return true;
    }
};
} // namespace

void guardWheel(QWidget* root)
{
    static const char guarded[] = "vestaloom.wheelGuarded";
    QObject* guard = root->findChild<QObject*>(QLatin1String(WheelGuard::name), Qt::FindDirectChildrenOnly);
    if (!guard)
        guard = new WheelGuard(root);
    QList<QWidget*> controls;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        controls.append(box);
    for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>())
        controls.append(box);
    for (QWidget* control : controls) {
        if (control->property(guarded).toBool())
            continue;
        control->setProperty(guarded, true);
        // These controls accept focus from the wheel by default, which would defeat the guard's
        // hasFocus test; StrongFocus leaves Tab and click.
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(guard);
    }
}

void setChoiceSymbol(QComboBox* box, int index, const QString& symbol)
{
    dsFollowPalette(box, "vestaloom.choiceTint", [box] {
        for (int i = 0; i < box->count(); ++i)
            tintChoice(box, i);
    });
    // Stored first, because tintChoice reads the symbol back from the item data.
    box->setItemData(index, symbol, symbolRole);
    tintChoice(box, index);
}

QWidget* pickerWithCreate(QComboBox* picker, const char* createIdentifier, const std::function<void()>& create)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    picker->setParent(row);
    layout->addWidget(picker, 1);
    if (create) {
        auto* button = new QPushButton(QString::fromUtf8("Créer…"), row);
        button->setObjectName(QLatin1String(createIdentifier));
        QObject::connect(button, &QPushButton::clicked, row, create);
        layout->addWidget(button);
    }
    return row;
}

void sizeRecordPicker(QComboBox* box)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this, QLabel guesses the format and a text such as "<b>A</b>" would lose its tags.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryCaption(const QString& text, QWidget* parent)
{
    auto* label = new DSText(text, &captionFont, &dsInkSecondary, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryCallout(const QString& text, QWidget* parent)
{
    auto* label = new DSText(text, &calloutFont, &dsInkSecondary, parent);
    label->setWordWrap(true);
    return label;
}

QFormLayout* formBand(DSFormSection* section)
{
    auto* band = new QWidget;
    auto* form = new QFormLayout(band);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section->addRow(band);
    return form;
}

QDateTime withDay(const QDateTime& current, const QDate& day, const Calendar& calendar)
{
    // Converted before the day is replaced: with a calendar one hour ahead of UTC, 22:30 UTC
    // counts as 23:30, and the new day gets 23:30.
    const QTime time = current.toTimeZone(calendar.timeZone()).time();
    return calendar.makeDate(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second())
        .value_or(current);
}

} // namespace ItemEditorWidgets
