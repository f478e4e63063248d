/*
 * Gives DSText a fixed font and a colour chosen by tone; widgets and ink() share one mapping, so
 * eyebrows drawn by a delegate match.
 */
#include "design/DSEyebrow.h"

#include "design/DSFont.h"

namespace
{
// Returns a function and not a colour, so the palette is consulted only when it is called.
DSColorToken colorOf(DSEyebrow::Tone tone)
{
    switch (tone) {
    case DSEyebrow::Tone::accent:
        return &dsAccentInk;
    case DSEyebrow::Tone::ink:
        return &dsInk;
    case DSEyebrow::Tone::muted:
        break;
    }
    return &dsInkSecondary;
}
} // namespace

DSEyebrow::DSEyebrow(const QString& text, Tone tone, QWidget* parent)
    : DSText(text, &DSFont::eyebrow, colorOf(tone), parent)
    , m_tone(tone)
{
}

QColor DSEyebrow::ink(Tone tone, const QPalette& palette)
{
    return colorOf(tone)(palette);
}

void DSEyebrow::setTone(Tone tone)
{
    m_tone = tone;
    setColorToken(colorOf(tone));
}

DSSectionTitle::DSSectionTitle(const QString& text, QWidget* parent)
    : DSText(text, &DSFont::sectionTitle, &dsInk, parent)
{
    setAccessibleDescription(QStringLiteral("heading"));
}
