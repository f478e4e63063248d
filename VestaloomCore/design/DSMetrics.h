// Spacings, field widths, corner radii and the card elevation scale, in points.
#pragma once

namespace DSSpacing
{
inline constexpr double xs = 4;
inline constexpr double s = 8;
inline constexpr double m = 14;
inline constexpr double l = 18;
inline constexpr double xl = 28;
inline constexpr double xxl = 36;
inline constexpr double screenMargin = 20;
inline constexpr double touchTarget = 44;
} // namespace DSSpacing

namespace DSFieldWidth
{
inline constexpr double montant = 96;
inline constexpr double reference = 160;
inline constexpr double libelle = 260;
} // namespace DSFieldWidth

namespace DSRadius
{
inline constexpr double sm = 4;
inline constexpr double md = 6;
inline constexpr double lg = 10;
} // namespace DSRadius

// Accepted by the card and elevation helpers; it changes nothing in the rendering.
enum class DSElevation { none, low, medium, high };
