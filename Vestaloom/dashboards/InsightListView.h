// The list of an insight dashboard: section headers, notes and rows that select a slice.
#pragma once

#include "dashboards/InsightRows.h"

#include <QListView>
#include <functional>

class InsightRowsModel;

// Single selection: choosing a row hands its slice to `onChoose`; headers and notes cannot be
// chosen. setRows() keeps the row whose slice has the chosen id selected.
class InsightListView : public QListView
{
    Q_OBJECT
public:
    explicit InsightListView(
        std::function<void(const std::optional<DashboardSlice>&)> onChoose, QWidget* parent = nullptr);

    void setRows(const QList<InsightRow>& rows);
    // Selects the row of that slice id (none: clears), without calling onChoose.
    void showChosen(const std::optional<QString>& sliceId);
    const QList<InsightRow>& rows() const { return m_rows; }
    // The index of the first row whose title or leading figure is `text`; -1 when none.
    int rowOf(const QString& text) const;

private:
    InsightRowsModel* m_model;
    QList<InsightRow> m_rows;
    std::function<void(const std::optional<DashboardSlice>&)> m_onChoose;
    bool m_updating = false;
};
