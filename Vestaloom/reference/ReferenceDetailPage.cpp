/*
 * Lays out a scrolling page under an optional toolbar and swaps its whole content on each rebuild.
 * The constructor sets up the parts that last as long as the page, the toolbar and the scroll
 * area, and connects the context's signals to rebuild. rebuild makes a fresh column, has the
 * subclass fill it through build, then hands it to the scroll area. The remaining methods are the
 * pieces build assembles; apart from the toolbar buttons, what they return has no parent until the
 * caller adds it to a layout.
 */
#include "reference/ReferenceDetailPage.h"

#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/ScreenBackground.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

ReferenceDetailPage::ReferenceDetailPage(AppServices& services, const QUuid& record, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_record(record)
    , m_toolbar(new QWidget(this))
    , m_toolbarLayout(new QHBoxLayout(m_toolbar))
    , m_scroll(new QScrollArea(this))
{
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbarLayout->setContentsMargins(12, 6, 12, 0);
    m_toolbarLayout->addStretch();
    m_toolbar->hide();
    layout->addWidget(m_toolbar);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    // build is pure virtual here, so this constructor only connects; the first rebuild has to come
    // from the subclass's constructor. Without a context the page is built only when rebuild is
    // called directly.
    if (ModelContext* context = services.context) {
        connect(context, &ModelContext::didSave, this, &ReferenceDetailPage::rebuild);
        connect(context, &ModelContext::objectsDidChange, this, &ReferenceDetailPage::rebuild);
    }
}

void ReferenceDetailPage::rebuild()
{
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!build(column))
        column->addStretch();
    column->addStretch();
    m_scroll->setWidget(content); // deletes the previous content
    m_content = content;
}

// Buttons line up at the trailing edge in the order of the calls, after the stretch added by the
// constructor. The toolbar outlives each rebuild, so calls belong in a constructor; from build
// they would add the same button again every time.
QToolButton* ReferenceDetailPage::addToolButton(
    const QString& title, const QString& symbol, const QString& help, const QString& identifier)
{
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(identifier);
    button->setText(title);
    DSSymbol::setButtonSymbol(button, symbol);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setAccessibleName(help);
    button->setToolTip(help);
    m_toolbarLayout->addWidget(button);
    m_toolbar->show();
    return button;
}

QHBoxLayout* ReferenceDetailPage::header(
    const QString& symbol, const QColor& symbolColor, const QString& title, const QString& subtitle, int spacing)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    auto* glyph = new DSSymbolView(symbol, 30, &dsInkSecondary);
    // An invalid QColor means no colour of its own: the glyph keeps the secondary ink.
    if (symbolColor.isValid())
        glyph->setColor(symbolColor);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* name = new DSText(title, &DSFont::pageTitle, &dsInk);
    name->setWordWrap(true);
    texts->addWidget(name);
    auto* line = new DSText(subtitle, &DSFont::body, &dsInkSecondary);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    return row;
}

DSPanelGroupBox* ReferenceDetailPage::panel(const QString& title)
{
    return new DSPanelGroupBox(title);
}

QGridLayout* ReferenceDetailPage::grid(int columnSpacing)
{
    auto* layout = new QGridLayout();
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(columnSpacing);
    layout->setVerticalSpacing(12);
    layout->setColumnStretch(1, 1);
    return layout;
}

void ReferenceDetailPage::addGridRow(QGridLayout* grid, const QString& label, const QString& value, bool selectable)
{
    // A new QGridLayout already counts one row, so the first pair goes to row 1 and row 0 stays
    // empty; each later call appends below.
    const int row = grid->rowCount();
    grid->addWidget(new DSText(label, &DSFont::body, &dsInkSecondary), row, 0, Qt::AlignLeft | Qt::AlignTop);
    QWidget* text = selectable ? selectableText(value) : new DSText(value, &DSFont::body, &dsInk);
    // Only the plain value still needs wrapping, as selectableText has already set it; the cast
    // reaches both kinds through QLabel.
    if (auto* label = qobject_cast<QLabel*>(text))
        label->setWordWrap(true);
    // The value fills its column: an aligned, word-wrapped label would take its narrowest width
    // and clip its second line.
    grid->addWidget(text, row, 1);
}

QWidget* ReferenceDetailPage::selectableText(const QString& text)
{
    auto* label = new DSText(text, &DSFont::body, &dsInk);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}
