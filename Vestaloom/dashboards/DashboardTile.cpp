/*
 * Draws a selectable button around one label-and-value figure. The value itself lives in the
 * figure, and the tile mirrors it into its accessible description. The selected flag and the least
 * height are the tile's own: their setters ask for a repaint or a new layout, and painting and the
 * size hints then read them.
 */
#include "dashboards/DashboardTile.h"

#include "design/DSColor.h"
#include "design/DSFigure.h"

#include <QPainter>
#include <QVBoxLayout>

DashboardTile::DashboardTile(const QString& label, const QString& value, QWidget* parent)
    : QAbstractButton(parent)
    , m_figure(new DSFigure(label, value, this))
{
    setAccessibleName(label);
    setAccessibleDescription(value);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(m_figure, 0, Qt::AlignVCenter);
    // The figure lies over the button, so mouse events have to pass through it for the button to
    // be clicked.
    m_figure->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardTile::setValue(const QString& value)
{
    m_figure->setValue(value);
    setAccessibleDescription(value);
}

QString DashboardTile::value() const
{
    return m_figure->value();
}

void DashboardTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void DashboardTile::setMinimumCellHeight(int height)
{
    m_cellHeight = height;
    updateGeometry();
}

QSize DashboardTile::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    // An inner hint of 180 by 80 with a cell height of 96 gives 210 by 96.
    return { std::max(210, inner.width()), std::max(m_cellHeight, inner.height()) };
}

QSize DashboardTile::minimumSizeHint() const
{
    return { 210, std::max(m_cellHeight, layout()->minimumSize().height()) };
}

void DashboardTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), m_selected ? dsAccentWash(pal) : dsBand(pal));
    const QColor divider = dsDivider(pal);
    p.fillRect(QRect(width() - 1, 0, 1, height()), divider);
    p.fillRect(QRect(0, height() - 1, width(), 1), divider);
    if (m_selected) {
        p.setPen(QPen(dsAccent(pal), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on the outermost pixels, so the border is
        // not cut off; drawn last, it covers the dividers.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
