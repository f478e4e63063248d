/*
 * Lays children out in lines, wrapping by width. measure() gives the total size and place() the
 * frames; both apply the same wrapping rule to the sizes from childSizes(), so a change to one
 * must be made in the other, or the height reported to the parent no longer matches the lines
 * drawn.
 */
#include "shell/FlowLayout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QSize FlowLayout::measure(const QList<QSize>& sizes, std::optional<int> proposedWidth, int spacing)
{
    const int available = proposedWidth.value_or(unproposedWidth);
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (const QSize& size : sizes) {
        // x already includes the spacing after the previous child. With 280 available, spacing 8
        // and three children of 100 by 20, x goes 0, 108, 216; 216 + 100 exceeds 280, so the third
        // starts a line at y = 28 and the height is 48. The test x > 0 keeps an over-wide first
        // child from leaving an empty line above it.
        if (x > 0 && x + size.width() > available) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return { available, y + lineHeight };
}

QList<QRect> FlowLayout::place(const QRect& bounds, const QList<QSize>& sizes, int spacing)
{
    QList<QRect> frames;
    frames.reserve(sizes.size());
    // QRect::right() is one short of the edge; the line ends at left + width.
    const int maxX = bounds.left() + bounds.width();
    int x = bounds.left();
    int y = bounds.top();
    int lineHeight = 0;
    for (const QSize& size : sizes) {
        if (x > bounds.left() && x + size.width() > maxX) {
            x = bounds.left();
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        frames.append(QRect(QPoint(x, y), size));
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return frames;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QSize> FlowLayout::childSizes() const
{
    QList<QSize> sizes;
    sizes.reserve(m_items.size());
    for (const QLayoutItem* item : m_items) {
        // Items that report themselves empty, such as hidden widgets, take neither room nor
        // spacing.
        if (!item->isEmpty())
            sizes.append(item->sizeHint());
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Children wrap in the width inside the margins: 300 with margins of 10 on each side leaves
    // 280, and the vertical margins are added back afterwards.
    return measure(childSizes(), width - m.left() - m.right(), m_spacing).height() + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    return measure(childSizes(), std::nullopt, m_spacing).grownBy(m);
}

QSize FlowLayout::minimumSize() const
{
    // Narrower than its widest child, the layout still shows every child (overflowing).
    QSize widest(0, 0);
    for (const QSize& size : childSizes())
        widest = widest.expandedTo(size);
    return widest.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QRect> frames = place(rect.marginsRemoved(contentsMargins()), childSizes(), m_spacing);
    qsizetype next = 0;
    // Must skip the same items as childSizes(), since frames has no entry for an empty one and
    // next would otherwise drift or run past the end.
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            item->setGeometry(frames.at(next++));
    }
}
