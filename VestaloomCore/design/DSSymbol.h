// Symbol images by the platform symbol names stored in the records ("checkmark.shield.fill" …).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QAbstractButton;

// Each name maps to an icon of the freedesktop theme (Breeze, chosen when the running theme is
// not set); a name the theme lacks falls back to a bundled drawing, and an unknown name to the
// bundled fallback symbol, so a symbol is never blank. Symbols are drawn as monochrome glyphs
// tinted with a token colour, as the platform draws its symbol images.
namespace DSSymbol
{
// The freedesktop icon name for a symbol name; empty for a name the table does not know.
QString themeName(const QString& symbol);
// True when the theme or the bundled drawings provide the symbol (not the generic fallback).
bool isKnown(const QString& symbol);
// The icon as the theme draws it (colours of the theme).
QIcon icon(const QString& symbol);
// The symbol as a glyph of the given colour, `size` device-independent pixels square.
QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);
// Gives a button the symbol as its icon, tinted with the button's text colour, and tints it again
// whenever the button's palette changes (light ↔ dark), so the glyph never vanishes on its background.
void setButtonSymbol(QAbstractButton* button, const QString& symbol);
} // namespace DSSymbol
