#include "design/DSText.h"

#include <QEvent>
#include <QScopedValueRollback>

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
    // Only top-level windows receive the application's palette change; a label inside a window learns of a
    // light/dark switch through the palette its parent passes down.
    const QEvent::Type type = event->type();
    if (!m_applying
        && (type == QEvent::ApplicationPaletteChange || type == QEvent::ApplicationFontChange
            || type == QEvent::PaletteChange))
        applyTokens();
    QLabel::changeEvent(event);
}

void DSText::applyTokens()
{
    const QScopedValueRollback<bool> applying(m_applying, true); // setPalette below sends a PaletteChange
    setFont(m_fixedFont ? *m_fixedFont : m_font());
    QPalette palette = this->palette();
    const QColor color = m_color(QGuiApplication::palette());
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
