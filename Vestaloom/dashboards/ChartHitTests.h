// Where a click on a dashboard chart lands, as pure functions of the geometry (no chart library).
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace ChartHitTests
{

// The ring of counts laid clockwise from the top inside a layer of `size`: the index of the count
// whose sector lies in the click's direction. A click outside the circle of radius half the
// smaller side is ignored, one in the hole counts; a boundary goes to the earlier count, so
// straight up gives the first count even when it is 0. Nothing when the counts sum below 1.
std::optional<int> ringHit(const QPointF& click, const QSizeF& size, const QList<qint64>& counts);

// The row name of a horizontal bar chart at the click's vertical position: `rows` are drawn top
// to bottom in equal bands over `plotArea`. Only the height counts, so a click beside a short bar
// hits it. Nothing without a plot area or outside it.
std::optional<QString> barHit(const QPointF& click, const QRectF& plotArea, const QStringList& rows);

} // namespace ChartHitTests
