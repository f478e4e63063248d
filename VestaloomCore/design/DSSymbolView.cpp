#include "design/DSSymbolView.h"

#include "design/DSSymbol.h"

#include <QEvent>

DSSymbolView::DSSymbolView(const QString& symbol, int size, DSColorToken color, QWidget* parent, int frame)
    : QLabel(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_token(color)
{
    const int side = qMax(size, frame);
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    render();
}

void DSSymbolView::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    render();
}

void DSSymbolView::setColorToken(DSColorToken color)
{
    m_token = color;
    m_color.reset();
    render();
}

void DSSymbolView::setColor(const QColor& color)
{
    m_color = color;
    render();
}

void DSSymbolView::changeEvent(QEvent* event)
{
    // Inside a window only the palette passed down by the parent tells of a light/dark switch; render()
    // changes the pixmap, not the palette, so it cannot loop.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        render();
    QLabel::changeEvent(event);
}

void DSSymbolView::render()
{
    const QColor color = m_color ? *m_color : m_token(QGuiApplication::palette());
    setPixmap(DSSymbol::pixmap(m_symbol, m_size, color, devicePixelRatioF()));
}
