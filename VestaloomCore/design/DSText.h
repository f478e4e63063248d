// A plain-text label drawn in a token font and colour that follow the application's palette and font.
#pragma once

#include "design/DSColor.h"

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QVarLengthArray>
#include <optional>

using DSFontToken = QFont (*)();

// The shared building block of the components: user text is never read as rich text, and the
// colour and font are re-read from their tokens when the application palette or font changes.
class DSText : public QLabel
{
    Q_OBJECT
public:
    DSText(const QString& text, DSFontToken font, DSColorToken color, QWidget* parent = nullptr);

    void setColorToken(DSColorToken color);
    void setFontToken(DSFontToken font);
    // A fixed font instead of a token (the sizes a Part gives in points).
    void setFixedFont(const QFont& font);

    // QLabel's height, kept for the last few widths while what it depends on stays the same (and
    // until the next change event: a new style or screen): the layouts of a page ask several
    // times for the same width, and a long wrapped text is costly to lay out each time.
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What QLabel's height for a width depends on.
    struct Measure {
        QString text;
        QFont font;
        QMargins contents;
        QSize minimum;
        int frame = 0;
        int margin = 0;
        int indent = 0;
        bool wrap = false;
        Qt::Alignment alignment;
        Qt::TextInteractionFlags interaction;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool buddy = false;
        friend bool operator==(const Measure&, const Measure&) = default;
    };

    void applyTokens();
    bool m_applying = false;
    mutable std::optional<Measure> m_measured;
    mutable QVarLengthArray<std::pair<int, int>, 4> m_heights; // width, height

    DSFontToken m_font;
    DSColorToken m_color;
    std::optional<QFont> m_fixedFont;
};
