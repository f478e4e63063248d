// Text styles derived from the application font, and the design system's named fonts.
#pragma once

#include <QFont>

// The platform's dynamic text styles, each a size relative to the application font (body), so
// every font follows the user's font size. Fonts are built anew at each call, never cached.
enum class DSTextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2
};

namespace DSFont
{
// A text style at a weight (headline is semibold unless a weight is given).
QFont style(DSTextStyle textStyle);
QFont style(DSTextStyle textStyle, QFont::Weight weight);
// The application's family at a fixed size in points (the dossier and the widget's figure).
QFont system(double pointSize, QFont::Weight weight = QFont::Normal);

// The named fonts. The monospaced-digit variants rely on the system fonts (DejaVu, Noto),
// whose digits are already of one width.
QFont screenTitle();
QFont sectionTitle();
QFont pageTitle();
QFont figureLarge();
QFont figureSmall();
QFont eyebrow();
QFont sidebarItem();
QFont rowTitle();
QFont rowSubtitle();
QFont body();
QFont numeric();
QFont numericCaption();
QFont button();
} // namespace DSFont
