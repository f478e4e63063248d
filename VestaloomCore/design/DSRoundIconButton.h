// A symbol on a 28-point circle of the quaternary fill; it has no action of its own.
#pragma once

#include <QWidget>

class DSRoundIconButton : public QWidget
{
    Q_OBJECT
public:
    explicit DSRoundIconButton(const QString& symbol, QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};
