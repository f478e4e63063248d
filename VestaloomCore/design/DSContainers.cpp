/*
 * Draws the framed surfaces of the design system and gives callers padded layouts to fill. The
 * card and the plate install their layout on themselves at construction; the panel group box
 * stacks a title over a card and hands out the card's layout. Colours are looked up while
 * painting, so a repaint is enough to follow a new palette.
 */
#include "design/DSContainers.h"

#include "design/DSColor.h"
#include "design/DSEyebrow.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
void fillRounded(QWidget* widget, double radius, const QColor& fill)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(shape, fill);
}
} // namespace

DSCard::DSCard(DSElevation elevation, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_elevation(elevation)
{
    m_layout->setContentsMargins(18, 18, 18, 18);
    m_layout->setSpacing(8);
}

void DSCard::paintEvent(QPaintEvent*)
{
    fillRounded(this, DSRadius::lg, dsBand());
}

DSPlate::DSPlate(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(14, 14, 14, 14);
}

void DSPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band fill is not clipped to the rounded corners; the border is.
    painter.fillRect(rect(), dsBand());
    painter.setPen(QPen(dsDivider(), 1));
    // The 1-point pen is centred on its path, so the half-point inset keeps the whole border
    // inside: at a width of 100 the path runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), DSRadius::sm, DSRadius::sm);
}

DSPanelGroupBox::DSPanelGroupBox(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(new DSEyebrow(title, DSEyebrow::Tone::ink, this))
    , m_content(new DSCard(DSElevation::none, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_title->setColorToken(&dsInk);
    m_title->setContentsMargins(4, 0, 0, 0);
    m_title->setAccessibleDescription(QStringLiteral("heading"));
    layout->addWidget(m_title);
    layout->addWidget(m_content);
}

QVBoxLayout* DSPanelGroupBox::contentLayout() const
{
    // Rows added here go into the card, inside its 18-point padding.
    return m_content->contentLayout();
}

DSRule::DSRule(bool strong, QWidget* parent)
    : QWidget(parent)
    , m_strong(strong)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DSRule::setSecondaryInk(bool secondary)
{
    m_secondaryInk = secondary;
    // The colour is chosen in paintEvent(), so the change shows only after a repaint.
    update();
}

void DSRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Secondary ink wins over the strong flag.
    painter.fillRect(rect(), m_secondaryInk ? dsInkSecondary() : (m_strong ? dsRule() : dsDivider()));
}
