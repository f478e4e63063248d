#include "design/DSSymbol.h"

#include <QAbstractButton>
#include <QEvent>

namespace
{

// One per button; a new symbol replaces the name it tints.
class SymbolTint : public QObject
{
public:
    SymbolTint(QAbstractButton* button, const QString& symbol)
        : QObject(button)
        , m_button(button)
        , m_symbol(symbol)
    {
        button->installEventFilter(this);
        apply();
    }

    void setSymbol(const QString& symbol)
    {
        m_symbol = symbol;
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button
            && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            apply();
        return false;
    }

private:
    void apply()
    {
        const int side = m_button->iconSize().height() > 0 ? m_button->iconSize().height() : 16;
        QIcon icon;
        for (const qreal ratio : { 1.0, 2.0 }) {
            icon.addPixmap(DSSymbol::pixmap(
                m_symbol, side, m_button->palette().color(QPalette::Active, QPalette::ButtonText), ratio));
            icon.addPixmap(DSSymbol::pixmap(m_symbol, side,
                               m_button->palette().color(QPalette::Disabled, QPalette::ButtonText), ratio),
                QIcon::Disabled);
        }
        m_button->setIcon(icon);
    }

    QAbstractButton* m_button;
    QString m_symbol;
};

} // namespace

void DSSymbol::setButtonSymbol(QAbstractButton* button, const QString& symbol)
{
    if (auto* tint = button->findChild<SymbolTint*>(QString(), Qt::FindDirectChildrenOnly))
        tint->setSymbol(symbol);
    else
        new SymbolTint(button, symbol);
}
