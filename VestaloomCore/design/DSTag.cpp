/*
 * Paints a short text on a rounded wash, both coloured from a tone. The setters store a value and
 * ask for a repaint, and paintEvent works out the colours afresh each time from the application
 * palette. sizeHint and paintEvent share tagFont, so the measured and the drawn text agree.
 */
#include "design/DSTag.h"

#include "design/DSFont.h"

#include <QPainter>
#include <QPainterPath>

DSTag::DSTag(const QString& text, Tone tone, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(tone)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void DSTag::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so layouts must be told; the repaint covers a new text of
    // equal width.
    updateGeometry();
    update();
}

void DSTag::setTone(Tone tone)
{
    m_tone = tone;
    update();
}

void DSTag::setIncreasedBackgroundProminence(bool increased)
{
    m_increased = increased;
    update();
}

QColor DSTag::textColor(Tone tone, const QPalette& palette)
{
    switch (tone) {
    case Tone::accent:
    case Tone::accentSoft:
        return dsInk(palette);
    case Tone::neutral:
        return dsInkSecondary(palette);
    case Tone::valid:
        return dsStatusValid(palette);
    case Tone::warning:
        return dsStatusWarning(palette);
    case Tone::expired:
        return dsStatusExpired(palette);
    case Tone::renewal:
        return dsStatusRenewal(palette);
    }
    return dsInk(palette);
}

QColor DSTag::washTint(Tone tone, const QPalette& palette)
{
    switch (tone) {
    case Tone::accent:
        return dsAccent(palette);
    case Tone::accentSoft:
        return dsAccentEdge(palette);
    case Tone::neutral:
        return dsRule(palette);
    // The status tones use their text colour as the wash too, thinned by washOpacity when painted.
    default:
        return textColor(tone, palette);
    }
}

QFont DSTag::tagFont() const
{
    return DSFont::style(DSTextStyle::caption, QFont::Medium);
}

QSize DSTag::sizeHint() const
{
    const QFontMetrics metrics(tagFont());
    // Leaves 8 pixels on either side and 3 above and below: a text of 40 by 14 gives 56 by 20.
    return { metrics.horizontalAdvance(m_text) + 16, metrics.height() + 6 };
}

void DSTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = QGuiApplication::palette();
    const QColor wash = m_increased ? dsQuaternaryFill(palette) : dsWithOpacity(washTint(m_tone, palette), washOpacity);
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    // A radius of half the height makes the ends semicircles.
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, wash);
    painter.setFont(tagFont());
    painter.setPen(m_increased ? dsInk(palette) : textColor(m_tone, palette));
    painter.drawText(box, Qt::AlignCenter, m_text);
}
