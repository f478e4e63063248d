// Colour tokens read from the palette at each call.
#include "design/DSColor.h"

namespace
{
// Reads the Active group, so the ink stays the same when the window loses focus. Below an opacity
// of 1 the result is translucent and blends with what lies under it.
QColor text(const QPalette& palette, double opacity)
{
    return dsWithOpacity(palette.color(QPalette::Active, QPalette::WindowText), opacity);
}

// Picks by dsIsDark(), so the colour pairs switch together with the palette; the result is opaque.
QColor variant(const QPalette& palette, QRgb light, QRgb dark)
{
    return QColor::fromRgb(dsIsDark(palette) ? dark : light);
}
} // namespace

bool dsIsDark(const QPalette& palette)
{
    // HSL lightness runs from 0 to 255: a window of grey 127 counts as dark, one of grey 128 as
    // light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QColor dsWithOpacity(QColor color, double opacity)
{
    // Multiplying respects a colour that is already translucent: an alpha of 0.5 at opacity 0.5
    // gives 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor dsBackground(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window);
}
QColor dsBand(const QPalette& palette)
{
    // Black text on a white window gives a grey of about 240 here (255 × 0.94). Overlapping bands
    // add up.
    return text(palette, 0.06);
}
QColor dsSurface(const QPalette& palette)
{
    return text(palette, 0.10);
}
QColor dsInk(const QPalette& palette)
{
    return text(palette, 1.0);
}
QColor dsInkSecondary(const QPalette& palette)
{
    return text(palette, 0.62);
}
QColor dsInkTertiary(const QPalette& palette)
{
    return text(palette, 0.38);
}
QColor dsInkQuaternary(const QPalette& palette)
{
    return text(palette, 0.20);
}
QColor dsDivider(const QPalette& palette)
{
    return text(palette, 0.15);
}
QColor dsRule(const QPalette& palette)
{
    return dsDivider(palette);
}
QColor dsStatusValid(const QPalette& palette)
{
    return variant(palette, qRgb(0x2E, 0x8B, 0x57), qRgb(0x4C, 0xC3, 0x8A));
}
QColor dsStatusWarning(const QPalette& palette)
{
    return variant(palette, qRgb(0xC2, 0x6A, 0x00), qRgb(0xF2, 0xA2, 0x3A));
}
QColor dsStatusExpired(const QPalette& palette)
{
    return variant(palette, qRgb(0xC6, 0x28, 0x28), qRgb(0xF2, 0x6B, 0x6B));
}
QColor dsStatusRenewal(const QPalette& palette)
{
    return variant(palette, qRgb(0x7B, 0x4B, 0xB7), qRgb(0xB9, 0x93, 0xF5));
}
QColor dsDestructive(const QPalette& palette)
{
    return variant(palette, qRgb(0xD7, 0x00, 0x15), qRgb(0xFF, 0x69, 0x61));
}
// The palette is ignored, but the parameter keeps the signature that DSColorToken requires.
QColor dsOnAccent(const QPalette&)
{
    return Qt::white;
}
QColor dsAccent(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight);
}
QColor dsAccentInk(const QPalette& palette)
{
    return dsAccent(palette);
}
QColor dsAccentEdge(const QPalette& palette)
{
    return dsWithOpacity(dsAccent(palette), 0.45);
}
QColor dsAccentWash(const QPalette& palette)
{
    return dsWithOpacity(dsAccent(palette), 0.12);
}
QColor dsSelection(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight);
}
QColor dsQuaternaryFill(const QPalette& palette)
{
    return text(palette, 0.08);
}

// The list order is a contract: dsColor() for a warranty status uses the status value as the
// index.
QList<QColor> DSChartPalette::status(const QPalette& palette)
{
    return { dsStatusValid(palette), dsStatusWarning(palette), dsStatusExpired(palette), dsStatusRenewal(palette) };
}

QList<QColor> DSChartPalette::series(const QPalette& palette)
{
    // The platform's system colours, light and dark variants.
    return {
        variant(palette, qRgb(0, 122, 255), qRgb(10, 132, 255)),
        variant(palette, qRgb(52, 199, 89), qRgb(48, 209, 88)),
        variant(palette, qRgb(255, 149, 0), qRgb(255, 159, 10)),
        variant(palette, qRgb(175, 82, 222), qRgb(191, 90, 242)),
        variant(palette, qRgb(48, 176, 199), qRgb(64, 200, 224)),
        variant(palette, qRgb(255, 45, 85), qRgb(255, 55, 95)),
        variant(palette, qRgb(162, 132, 94), qRgb(172, 142, 104)),
        variant(palette, qRgb(88, 86, 214), qRgb(94, 92, 230)),
    };
}

QColor dsColor(WarrantyStatus status, const QPalette& palette)
{
    // Works while the status values run from 0 to 3 in the order of the list; a status added
    // without its own colour would index past the end.
    return DSChartPalette::status(palette).at(int(status));
}

DSTagTone dsTone(WarrantyStatus status)
{
    // The tones valid to renewal follow the order of the statuses, starting at 3: status 1 gives 1
    // + 3 = 4, the warning tone.
    return DSTagTone(int(status) + int(DSTagTone::valid));
}

QColor dsColor(InsightSeverity severity, const QPalette& palette)
{
    switch (severity) {
    case InsightSeverity::critical:
        return dsStatusExpired(palette);
    case InsightSeverity::warning:
        return dsStatusWarning(palette);
    case InsightSeverity::informational:
        break;
    }
    // Reached for informational, and for a value outside the enum, so a colour is returned either
    // way.
    return dsStatusRenewal(palette);
}
