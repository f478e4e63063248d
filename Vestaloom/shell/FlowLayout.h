// FlowLayout: children left to right, a new line when the next one no longer fits.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

// One spacing serves between neighbours on a line and between lines. Every child keeps its own
// ideal size (its size hint), never shrunk: the first child of a line stays on it even when it is
// wider than the line, and overflows. Lines share their top edge and start at the left edge.
// The layout reports the whole available width, whatever its longest line; without a proposed
// width it measures at 280 points.
class FlowLayout : public QLayout
{
public:
    static constexpr int unproposedWidth = 280;

    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The measure and the placement of children of the given ideal sizes, as the layout does them.
    static QSize measure(const QList<QSize>& sizes, std::optional<int> proposedWidth, int spacing);
    static QList<QRect> place(const QRect& bounds, const QList<QSize>& sizes, int spacing);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    int spacing() const { return m_spacing; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSize> childSizes() const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};
