/*
 * Draws a push button entirely by hand: the platform style paints nothing, so the fill, focus edge
 * and label all come from the design tokens. The size hint reserves the room that the painting
 * uses, and the prominent flag only selects the colours, so changing it needs a repaint but no new
 * layout.
 */
#include "design/DSOutlineButton.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSMetrics.h"

#include <QPainter>
#include <QPainterPath>

DSOutlineButton::DSOutlineButton(const QString& text, bool prominent, QWidget* parent)
    : QPushButton(text, parent)
    , m_prominent(prominent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
}

void DSOutlineButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    update();
}

QSize DSOutlineButton::sizeHint() const
{
    // Measured with the font that paintEvent draws with, not the widget's own. The 14 on each side
    // matches the label's inset there: a label 60 wide and 16 high gives 88 by 28.
    const QFontMetrics metrics(DSFont::button());
    // The platform's regular control height around the label.
    return { metrics.horizontalAdvance(text()) + 2 * 14, qMax(28, metrics.height() + 10) };
}

QSize DSOutlineButton::minimumSizeHint() const
{
    return sizeHint();
}

void DSOutlineButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = QGuiApplication::palette();
    // Pressed is tested first; the opacity covers the fill, the focus edge and the label alike.
    painter.setOpacity(isDown() ? 0.75 : (isEnabled() ? 1.0 : 0.45));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), DSRadius::md, DSRadius::md);
    painter.fillPath(shape, m_prominent ? dsAccent(palette) : dsQuaternaryFill(palette));
    if (hasFocus()) {
        painter.setPen(QPen(dsAccentEdge(palette), 2));
        painter.drawPath(shape);
    }
    painter.setFont(DSFont::button());
    painter.setPen(m_prominent ? dsOnAccent(palette) : dsInk(palette));
    painter.drawText(rect().adjusted(14, 0, -14, 0), Qt::AlignCenter, text());
}
