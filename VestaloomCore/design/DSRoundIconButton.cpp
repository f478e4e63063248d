/*
 * Paints a centred symbol over a filled circle at a fixed size, reading the colours and the font
 * at each paint.
 */
#include "design/DSRoundIconButton.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"

#include <QPainter>

DSRoundIconButton::DSRoundIconButton(const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
{
    setFixedSize(28, 28);
}

void DSRoundIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dsQuaternaryFill());
    painter.drawEllipse(rect());
    // Follows the body font: a line height of 18 gives a glyph of 16, placed (28 − 16) / 2 = 6
    // from each edge.
    const int glyph = QFontMetrics(DSFont::body()).height() - 2;
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
        DSSymbol::pixmap(m_symbol, glyph, dsInkSecondary(), devicePixelRatioF()));
}
