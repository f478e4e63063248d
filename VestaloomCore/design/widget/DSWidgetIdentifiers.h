// Object names of the widget views, shared by the views and their tests.
#pragma once

#include <QLatin1String>

namespace DSWidgetIdentifiers
{
inline constexpr QLatin1String small { "vestaloom.widget.small" };
inline constexpr QLatin1String list { "vestaloom.widget.list" };
// The placeholder can also be a child of the small widget or of the list, so its name may be found
// beneath theirs.
inline constexpr QLatin1String placeholder { "vestaloom.widget.placeholder" };
inline constexpr QLatin1String productLabel { "vestaloom.widget.product" };
inline constexpr QLatin1String header { "vestaloom.widget.header" };
inline constexpr QLatin1String count { "vestaloom.widget.count" };
// Carried by the small widget's caption and by the placeholder's message; the enclosing view tells
// which one is meant.
inline constexpr QLatin1String caption { "vestaloom.widget.caption" };
inline constexpr QLatin1String emptyLine { "vestaloom.widget.empty" };
// A list gives this name to each of its rows, so look up a row's parts from that row and not from
// the list.
inline constexpr QLatin1String row { "vestaloom.widget.row" };
inline constexpr QLatin1String rowSymbol { "vestaloom.widget.row.symbol" };
inline constexpr QLatin1String rowTitle { "vestaloom.widget.row.title" };
inline constexpr QLatin1String rowDetail { "vestaloom.widget.row.detail" };
inline constexpr QLatin1String rowDate { "vestaloom.widget.row.date" };
} // namespace DSWidgetIdentifiers
