// The colour picker of the tag and category editors, and the hex text a colour is stored as.
#pragma once

#include <QColor>
#include <QPushButton>

// "#RRGGBB" of the colour's device RGB components, each times 255 truncated toward zero (one
// half gives 127); "#4A90E2" when the colour cannot be converted. A colour read from a stored
// text is written back as the same text.
QString hexText(const QColor& color);

// A button showing the colour; clicking it opens the colour dialog, without opacity.
class ColorField : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorField(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

private:
    QColor m_color;
};
