// The outline button style: a full-width rounded button, accent-filled when prominent.
#pragma once

#include <QPushButton>

// Prominent (the `dsOutline` style): white label on the accent colour; quiet (`dsOutlineQuiet`):
// primary label on the quaternary fill. No stroke despite the name; drawn at 0.75 opacity while
// pressed; spreads to the width it is offered.
class DSOutlineButton : public QPushButton
{
    Q_OBJECT
public:
    DSOutlineButton(const QString& text, bool prominent = true, QWidget* parent = nullptr);

    bool prominent() const { return m_prominent; }
    void setProminent(bool prominent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_prominent;
};
