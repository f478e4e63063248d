#include "editor/ItemEditorWidgets.h"

#include "calendar/Calendar.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSText.h"

#include <QLabel>

namespace ItemEditorWidgets
{
namespace
{
QFont captionFont()
{
    return DSFont::style(DSTextStyle::caption);
}
} // namespace

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryCaption(const QString& text, QWidget* parent)
{
    auto* label = new DSText(text, &captionFont, &dsInkSecondary, parent);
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
    const QTime time = current.toTimeZone(calendar.timeZone()).time();
    return calendar.makeDate(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second())
        .value_or(current);
}

} // namespace ItemEditorWidgets
