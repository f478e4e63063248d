/*
 * Stacks a label over a value and refits the value's font when the text is set or the widget is
 * resized.
 */
#include "design/DSFigure.h"

#include "design/DSEyebrow.h"
#include "design/DSFont.h"

#include <QVBoxLayout>

DSFigure::DSFigure(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(new DSEyebrow(label, DSEyebrow::Tone::muted, this))
    , m_value(new DSText(value, &DSFont::figureLarge, &dsInk, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    // Lets the layout make the value narrower than its text, the case in which fitValue() shrinks
    // it.
    m_value->setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(label);
    setAccessibleDescription(value);
}

void DSFigure::setValue(const QString& value)
{
    m_value->setText(value);
    setAccessibleDescription(value);
    fitValue();
}

QString DSFigure::value() const
{
    return m_value->text();
}

void DSFigure::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitValue();
}

void DSFigure::fitValue()
{
    QFont font = DSFont::figureLarge();
    const double full = font.pointSizeF();
    const int available = qMax(1, m_value->width());
    // Starts at full size on each call, so the value grows back when there is room. From 26 points
    // the next try is 24.7; if nothing fits, the smallest size tried stays.
    for (double factor = 1.0; factor >= 0.6; factor -= 0.05) {
        font.setPointSizeF(full * factor);
        if (QFontMetrics(font).horizontalAdvance(m_value->text()) <= available)
            break;
    }
    m_value->setFixedFont(font);
}
