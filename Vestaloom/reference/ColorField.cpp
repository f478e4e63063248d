/*
 * Turns a colour into its hex text and shows it on a button as a rounded swatch beside that text.
 * The constructor and the dialog both go through setColor(), which keeps the member, icon and text
 * in step and signals only when the colour differs from the one held.
 */
#include "reference/ColorField.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <cmath>

QString hexText(const QColor& color)
{
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return QStringLiteral("#4A90E2");
    // The components are 16-bit fractions: k/255 must give k back, not k - 1.
    const auto channel = [](double component) { return std::clamp(int(std::floor(component * 255.0 + 1e-6)), 0, 255); };
    // Two digits padded with zero keep the length fixed: 5 becomes 05.
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

ColorField::ColorField(const QColor& color, QWidget* parent)
    : QPushButton(parent)
{
    setColor(color);
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_color, this, accessibleName());
        // A cancelled dialog returns an invalid colour, which leaves the current one in place.
        if (chosen.isValid())
            setColor(chosen);
    });
}

void ColorField::setColor(const QColor& color)
{
    const bool changed = color != m_color;
    m_color = color;
    QPixmap swatch(36, 18);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 36, 18), 4, 4);
    setIcon(QIcon(swatch));
    setIconSize(QSize(36, 18));
    setText(hexText(color));
    if (changed)
        emit colorChanged(color);
}
