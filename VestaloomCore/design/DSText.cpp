/*
 * Keeps a label's font and colour in step with stored token functions and remembers recent
 * heights. Each setter stores its value and calls applyTokens, as do palette and font changes of
 * the application. A change event also discards the key of the stored heights.
 */
#include "design/DSText.h"

#include <QEvent>
#include <QScopedValueRollback>

DSText::DSText(const QString& text, DSFontToken font, DSColorToken color, QWidget* parent)
    : QLabel(parent)
    , m_font(font)
    , m_color(color)
{
    // Set before the text, so markup in it is never interpreted.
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

int DSText::heightForWidth(int width) const
{
    if (width < 0 || textFormat() != Qt::PlainText)
        return QLabel::heightForWidth(width);
    Measure now { text(), font(), contentsMargins(), minimumSize(), frameWidth(), margin(), indent(), wordWrap(),
        alignment(), textInteractionFlags(), layoutDirection(), buddy() != nullptr };
    // After a change event m_measured is empty and compares unequal, so the old heights are
    // dropped here.
    if (now != m_measured) {
        m_measured = std::move(now);
        m_heights.clear();
    }
    for (const auto& [w, h] : m_heights)
        if (w == width)
            return h;
    const int height = QLabel::heightForWidth(width);
    // The oldest entry gives way, and a hit does not renew it: with 100, 200, 300 and 400 stored,
    // asking for 500 drops 100.
    if (m_heights.size() == 4)
        m_heights.erase(m_heights.begin());
    m_heights.append({ width, height });
    return height;
}

void DSText::changeEvent(QEvent* event)
{
    m_measured.reset(); // a new style, screen or font may measure otherwise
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
    // A fixed font wins over the token until setFontToken clears it.
    setFont(m_fixedFont ? *m_fixedFont : m_font());
    QPalette palette = this->palette();
    const QColor color = m_color(QGuiApplication::palette());
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
