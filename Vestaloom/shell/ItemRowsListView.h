// A list of item rows of one height (ItemRowDelegate and its kin): a change of the rows' values
// repaints them without laying every row out again.
#pragma once

#include <QListView>

// Uniform item sizes are set, and the delegate's row size never depends on the row's values: a
// data change can move no row. QListView's own handling lays out all rows again even for one
// changed row, and for a range asks each row for its place: a pass over a list of a large park at
// every store change. Insertions, removals and resets are laid out as usual. The rows hold no
// editors.
class ItemRowsListView : public QListView
{
    Q_OBJECT
public:
    explicit ItemRowsListView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
};
