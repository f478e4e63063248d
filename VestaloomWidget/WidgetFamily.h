// The widget's sizes, chosen at launch.
#pragma once

#include <QSize>
#include <QString>

enum class WidgetFamily { small, medium, large, extraLarge };

namespace WidgetFamilies
{
// "small", "medium", "large" (any case); anything else gives medium.
WidgetFamily parse(const QString& text);
// The rows a list shows: 5 in the large families, 3 in the medium one (the small one shows none).
int listLimit(WidgetFamily family);
// The widget's outer size in pixels, as the desktop shows it.
QSize size(WidgetFamily family);
} // namespace WidgetFamilies
