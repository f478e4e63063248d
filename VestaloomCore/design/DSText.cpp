#include "design/DSText.h"

#include <QEvent>

DSText::DSText(const QString& text, DSFontToken font, DSColorToken color, QWidget* parent)
    : QLabel(parent)
    , m_font(font)
    , m_color(color)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    applyTokens();
}

void DSText::setColorToken(DSColorToken color)
{
    m_color = color;
    applyTokens();
}

void DSText::setFontToken(DSFontToken font)
{
    m_font = font;
    m_fixedFont.reset();
    applyTokens();
}

void DSText::setFixedFont(const QFont& font)
{
    m_fixedFont = font;
    applyTokens();
}

void DSText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ApplicationFontChange)
        applyTokens();
    QLabel::changeEvent(event);
}

void DSText::applyTokens()
{
    setFont(m_fixedFont ? *m_fixedFont : m_font());
    QPalette palette = this->palette();
    const QColor color = m_color(QGuiApplication::palette());
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
