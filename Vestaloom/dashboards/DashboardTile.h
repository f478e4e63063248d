// One key-figure tile of the home dashboard: a flat button around a figure.
#pragma once

#include <QAbstractButton>

class DSFigure;

// Band background, accent wash and accent border while selected; rules on its trailing and
// bottom edges. Announced as one element: the label, then the value.
class DashboardTile : public QAbstractButton
{
    Q_OBJECT
public:
    DashboardTile(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setMinimumCellHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DSFigure* m_figure;
    bool m_selected = false;
    int m_cellHeight = 96;
};
