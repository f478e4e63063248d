/*
 * Paints a checkable push button by hand, without the style's own button drawing. QPushButton
 * keeps the checked, pressed and focus states; paintEvent() reads them at each repaint and picks
 * fill() and ink() from the current palette. sizeHint() and paintEvent() measure the symbol and
 * label with the same constants, so a change to one needs the same change in the other.
 */
#include "design/DSToggleButton.h"

#include "design/DSColor.h"
#include "design/DSMetrics.h"
#include "design/DSSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace
{
constexpr int horizontalPadding = 10;
constexpr int symbolSide = 14;
constexpr int symbolGap = 5;
} // namespace

DSToggleButton::DSToggleButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCheckable(true);
    // Inside a dialog a push button is auto-default unless told otherwise, and Return could then
    // toggle it.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DSToggleButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    // A symbol adds 14 + 5 = 19 pixels to sizeHint(), so the layout has to ask again.
    updateGeometry();
    update();
}

QColor DSToggleButton::fill(bool on, const QPalette& palette)
{
    return on ? dsAccent(palette) : dsQuaternaryFill(palette);
}

QColor DSToggleButton::ink(bool on, const QPalette& palette)
{
    return on ? dsOnAccent(palette) : dsInk(palette);
}

QSize DSToggleButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int symbol = m_symbol.isEmpty() ? 0 : symbolSide + symbolGap;
    return { metrics.horizontalAdvance(text()) + symbol + 2 * horizontalPadding, qMax(24, metrics.height() + 8) };
}

QSize DSToggleButton::minimumSizeHint() const
{
    return sizeHint();
}

void DSToggleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool on = isChecked();
    painter.setOpacity(isDown() ? 0.75 : (isEnabled() ? 1.0 : 0.45));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), DSRadius::md, DSRadius::md);
    painter.fillPath(shape, fill(on, pal));
    if (hasFocus()) {
        painter.setPen(QPen(dsAccentEdge(pal), 2));
        painter.drawPath(shape);
    }
    const QColor colour = ink(on, pal);
    const QFontMetrics metrics(font());
    const int symbol = m_symbol.isEmpty() ? 0 : symbolSide + symbolGap;
    const int width = metrics.horizontalAdvance(text()) + symbol;
    // At its hinted size a 60-pixel label with a symbol gives a width of 60 + 19 + 20 = 99, so
    // left is (99 - 79) / 2 = 10 and the label starts at 29. The lower bound keeps the left
    // padding when the button is narrower than its content.
    int left = std::max(horizontalPadding, (rect().width() - width) / 2);
    if (!m_symbol.isEmpty()) {
        const QRect box(left, (height() - symbolSide) / 2, symbolSide, symbolSide);
        painter.drawPixmap(box, DSSymbol::pixmap(m_symbol, symbolSide, colour, devicePixelRatioF()));
        left += symbol;
    }
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(QRect(left, 0, rect().width() - left - horizontalPadding / 2, height()),
        Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text(), Qt::ElideRight, rect().width() - left));
}
