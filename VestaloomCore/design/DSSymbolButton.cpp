/*
 * Tints a symbol with the button's own text colours, one pixmap for the normal and one for the
 * disabled state, and passes the same step to dsFollowPalette for later palette changes.
 */
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"

#include <QAbstractButton>

namespace
{
void tintButton(QAbstractButton* button, const QString& symbol)
{
    const int side = button->iconSize().height() > 0 ? button->iconSize().height() : 16;
    QIcon icon;
    // With a side of 16 this supplies 16 and 32 pixel versions for ordinary and dense screens.
    for (const qreal ratio : { 1.0, 2.0 }) {
        icon.addPixmap(
            DSSymbol::pixmap(symbol, side, button->palette().color(QPalette::Active, QPalette::ButtonText), ratio));
        icon.addPixmap(
            DSSymbol::pixmap(symbol, side, button->palette().color(QPalette::Disabled, QPalette::ButtonText), ratio),
            QIcon::Disabled);
    }
    button->setIcon(icon);
}
} // namespace

void DSSymbol::setButtonSymbol(QAbstractButton* button, const QString& symbol)
{
    // A new symbol replaces the one the button follows.
    dsFollowPalette(button, "vestaloom.symbolTint", [button, symbol] { tintButton(button, symbol); });
    tintButton(button, symbol);
}
