// The list of item rows repaints what changed without laying its rows out again.
#include "shell/ItemRowsListView.h"

#include <QApplication>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace
{

// Counts the paint events reaching a list after its model reports changed data, and expects at
// least one per change. The list is shown and its pending events handled before the counter is
// attached, so its first painting is not counted. The ranges cover one row, all 500 rows, and a
// run of rows longer than the visible part.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class Rows : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    void changed(int first, int last) { emit dataChanged(index(first), index(last)); }
};

TEST(ItemRowsListView, AChangeOfOneRowOrOfARangeRepaintsTheList)
{
    Rows rows(QStringList(500, QStringLiteral("Lave-linge")));
    ItemRowsListView view;
    view.setModel(&rows);
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(view.uniformItemSizes());
    PaintCounter counter;
    // Item views paint on their viewport, so a filter on the view itself would miss these events.
    view.viewport()->installEventFilter(&counter);
    const struct {
        const char* name;
        int first, last;
    } cases[] = { { "one shown row", 2, 2 }, { "every row", 0, 499 }, { "shown rows and more", 1, 40 } };
    for (const auto& c : cases) {
        counter.paints = 0;
        rows.changed(c.first, c.last);
        QApplication::processEvents();
        EXPECT_GT(counter.paints, 0) << c.name;
    }
}

} // namespace
