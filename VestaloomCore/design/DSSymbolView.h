// A symbol image drawn in a token colour, re-tinted when the palette changes.
#pragma once

#include "design/DSColor.h"

#include <QLabel>
#include <optional>

class DSSymbolView : public QLabel
{
    Q_OBJECT
public:
    // `size` is the glyph's side; the widget is `frame` square (at least the glyph).
    DSSymbolView(const QString& symbol, int size, DSColorToken color, QWidget* parent = nullptr, int frame = 0);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColorToken(DSColorToken color);
    // A colour that no token names (a category colour, a legend entry).
    void setColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString m_symbol;
    int m_size;
    DSColorToken m_token;
    std::optional<QColor> m_color;
};
