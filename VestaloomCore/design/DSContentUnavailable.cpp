/*
 * Shows a symbol, a title and a description in a centred column. The constructor builds the column
 * and then runs setContent(), so first and later contents pass through the same rules for hiding
 * and accessibility.
 */
#include "design/DSContentUnavailable.h"

#include "design/DSFont.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QVBoxLayout>

namespace
{
// A plain function, so that its address can be given to DSText.
QFont titleFont()
{
    return DSFont::style(DSTextStyle::title2, QFont::Bold);
}
} // namespace

DSContentUnavailable::DSContentUnavailable(
    const QString& symbol, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new DSSymbolView(symbol, 44, &dsInkSecondary, this))
    , m_title(new DSText(title, &titleFont, &dsInk, this))
    , m_description(new DSText(description, &DSFont::body, &dsInkSecondary, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    // Equal stretches here and after the description keep the column vertically centred.
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch(1);
    for (DSText* text : { m_title, m_description }) {
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setWordWrap(true);
    }
    setContent(symbol, title, description);
}

void DSContentUnavailable::setContent(const QString& symbol, const QString& title, const QString& description)
{
    m_symbol->setSymbol(symbol);
    // An empty symbol or description is hidden and takes no room in the layout; the fixed 6-point
    // gap stays.
    m_symbol->setVisible(!symbol.isEmpty());
    m_title->setText(title);
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    setAccessibleName(title);
    setAccessibleDescription(description);
}

QString DSContentUnavailable::title() const
{
    return m_title->text();
}

QString DSContentUnavailable::description() const
{
    return m_description->text();
}
