// A plain-text label drawn in a token font and colour that follow the application's palette and font.
#pragma once

#include "design/DSColor.h"

#include <QFont>
#include <QLabel>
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

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTokens();
    bool m_applying = false;

    DSFontToken m_font;
    DSColorToken m_color;
    std::optional<QFont> m_fixedFont;
};
