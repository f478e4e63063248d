// A key figure: a muted eyebrow label above a large value.
#pragma once

#include <QWidget>

class DSEyebrow;
class DSText;

// The value keeps to one line and shrinks to as little as 0.6 of its size before it would be cut.
class DSFigure : public QWidget
{
    Q_OBJECT
public:
    DSFigure(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();

    DSEyebrow* m_label;
    DSText* m_value;
};
