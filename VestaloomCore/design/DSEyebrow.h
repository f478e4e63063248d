// Small labels above and as titles: the eyebrow and the section title.
#pragma once

#include "design/DSText.h"

// The text in the eyebrow font, shown unchanged (no change of case, no letter spacing).
class DSEyebrow : public DSText
{
    Q_OBJECT
public:
    enum class Tone { muted, accent, ink };

    DSEyebrow(const QString& text, Tone tone = Tone::muted, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // The colour of a tone in this appearance, for an eyebrow a delegate draws itself.
    static QColor ink(Tone tone, const QPalette& palette);

private:
    Tone m_tone;
};

// A section title in ink, announced as a heading.
class DSSectionTitle : public DSText
{
    Q_OBJECT
public:
    explicit DSSectionTitle(const QString& text, QWidget* parent = nullptr);
};
