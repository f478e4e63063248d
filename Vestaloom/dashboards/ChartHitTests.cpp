/*
 * Turns a click into a sector index or a row name by arithmetic alone: the ring compares the
 * click's share of a turn with running totals, the bars divide the height into equal bands.
 */
#include "dashboards/ChartHitTests.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace ChartHitTests
{

std::optional<int> ringHit(const QPointF& click, const QSizeF& size, const QList<qint64>& counts)
{
    const double dx = click.x() - size.width() / 2;
    const double dy = click.y() - size.height() / 2;
    if (std::hypot(dx, dy) > std::min(size.width(), size.height()) / 2)
        return std::nullopt;
    qint64 total = 0;
    for (qint64 c : counts)
        total += c;
    if (total < 1)
        return std::nullopt;
    // 0 straight up, growing clockwise (y grows downwards).
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    // Counts 1 and 3 clicked straight to the right: a quarter turn gives 4 / 4 = 1, which the
    // first running total reaches, so index 0.
    const double target = double(total) * angle / (2 * std::numbers::pi);
    qint64 running = 0;
    for (int i = 0; i < counts.size(); ++i) {
        running += counts[i];
        if (double(running) >= target)
            return i;
    }
    return std::nullopt;
}

std::optional<QString> barHit(const QPointF& click, const QRectF& plotArea, const QStringList& rows)
{
    if (plotArea.isEmpty() || rows.isEmpty())
        return std::nullopt;
    const double y = click.y() - plotArea.top();
    if (y < 0 || y >= plotArea.height())
        return std::nullopt;
    const int row = int(y / (plotArea.height() / double(rows.size())));
    // The cap keeps a quotient rounded up at the bottom edge on the last row.
    return rows.value(std::min(row, int(rows.size()) - 1));
}

} // namespace ChartHitTests
