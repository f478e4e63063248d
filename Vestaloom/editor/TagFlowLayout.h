// TagFlowLayout: children laid out left to right, wrapping onto new lines, as tag chips are.
#pragma once

#include <QLayout>
#include <QList>

// Owns its layout items and deletes them on destruction. Measuring and placing share arrange(), so
// the height announced for a width matches the result.
class TagFlowLayout : public QLayout
{
public:
    explicit TagFlowLayout(int spacing, QWidget* parent = nullptr);
    ~TagFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    // value() returns null past the end, which is how callers of a QLayout detect the last item.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // Covers only the largest child; the wrapped height comes from heightForWidth().
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};
