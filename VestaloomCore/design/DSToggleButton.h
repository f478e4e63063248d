// The button toggle style: a rounded button whose fill says whether it is on.
#pragma once

#include <QPushButton>

// Checkable. On: the accent fill with the on-accent ink, plainly apart from its neighbours in
// light and dark alike; off: the quaternary fill with the primary ink. An optional symbol before
// the label takes the label's ink. Drawn at 0.75 opacity while pressed; sized to its label.
class DSToggleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DSToggleButton(const QString& text, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // The fill and ink of each state, for the current appearance.
    static QColor fill(bool on, const QPalette& palette);
    static QColor ink(bool on, const QPalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};
