// Text styles scaled from the application font.
#include "design/DSFont.h"

#include <QGuiApplication>

namespace
{
// Sizes of the platform's text styles relative to its body size (13 points).
double scale(DSTextStyle style)
{
    switch (style) {
    case DSTextStyle::largeTitle:
        return 26.0 / 13;
    case DSTextStyle::title:
        return 22.0 / 13;
    case DSTextStyle::title2:
        return 17.0 / 13;
    case DSTextStyle::title3:
        return 15.0 / 13;
    case DSTextStyle::headline:
    case DSTextStyle::body:
        return 1.0;
    case DSTextStyle::callout:
        return 12.0 / 13;
    case DSTextStyle::subheadline:
        return 11.0 / 13;
    case DSTextStyle::footnote:
    case DSTextStyle::caption:
        return 10.0 / 13;
    case DSTextStyle::caption2:
        return 9.5 / 13;
    }
    // Reached only by a value outside the enum, which then gets the body size.
    return 1.0;
}

// pointSizeF() is -1 for a font set in pixels, so the size is converted at 96 dots per inch: 16
// pixels × 0.75 = 12 points. With neither size it falls back to 10, since setPointSizeF() needs a
// positive number.
double basePointSize(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 10.0;
}
} // namespace

QFont DSFont::style(DSTextStyle textStyle)
{
    // Headline and body have the same size, so weight alone tells them apart.
    return style(textStyle, textStyle == DSTextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont DSFont::style(DSTextStyle textStyle, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    // A 10-point application font gives 10 × 26 / 13 = 20 points for largeTitle and 10 × 10 / 13,
    // about 7.7, for a caption.
    font.setPointSizeF(basePointSize(font) * scale(textStyle));
    font.setWeight(weight);
    return font;
}

// Takes the size as given, so unlike the styles it does not follow the user's font size.
QFont DSFont::system(double pointSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QFont DSFont::screenTitle()
{
    return style(DSTextStyle::largeTitle, QFont::Normal);
}
QFont DSFont::sectionTitle()
{
    return style(DSTextStyle::title2);
}
QFont DSFont::pageTitle()
{
    return style(DSTextStyle::title);
}
QFont DSFont::figureLarge()
{
    // The full size from which DSFigure starts before it shrinks a value that is too wide.
    return style(DSTextStyle::largeTitle);
}
QFont DSFont::figureSmall()
{
    return style(DSTextStyle::body);
}
QFont DSFont::eyebrow()
{
    return style(DSTextStyle::headline);
}
QFont DSFont::sidebarItem()
{
    return style(DSTextStyle::body);
}
QFont DSFont::rowTitle()
{
    return style(DSTextStyle::headline);
}
QFont DSFont::rowSubtitle()
{
    return style(DSTextStyle::footnote);
}
QFont DSFont::body()
{
    return style(DSTextStyle::body);
}
QFont DSFont::numeric()
{
    return style(DSTextStyle::body);
}
QFont DSFont::numericCaption()
{
    return style(DSTextStyle::caption);
}
QFont DSFont::button()
{
    return style(DSTextStyle::body);
}
