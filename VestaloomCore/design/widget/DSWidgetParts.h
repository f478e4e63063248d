// Small pieces the widget views share: text cut to a number of lines, a label with its symbol,
// the fonts of the widget's text styles and the rows' day-and-month date.
#pragma once

#include "design/DSText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QWidget>

// Plain text on at most `lines` lines, the last one cut with an ellipsis. The full text stays
// the accessible name; text() is what is drawn.
class DSWidgetLineText : public DSText
{
    Q_OBJECT
public:
    DSWidgetLineText(const QString& text, int lines, DSFontToken font, DSColorToken color, QWidget* parent = nullptr);

    QString fullText() const { return m_fullText; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString m_fullText;
    int m_lines;
};

// A text preceded by its symbol, both in one colour (the platform's label).
class DSWidgetLabel : public QWidget
{
    Q_OBJECT
public:
    DSWidgetLabel(
        const QString& symbol, const QString& text, DSFontToken font, DSColorToken color, QWidget* parent = nullptr);
};

namespace DSWidgetFonts
{
QFont caption();
QFont captionSemibold();
QFont caption2();
QFont figure(); // the small widget's count: 40 points, semibold
} // namespace DSWidgetFonts

// The day in default digits and the abbreviated month, no year and no time ("3 oct.", "3. Okt.").
QString dsWidgetDayMonth(
    const QDateTime& instant, const QLocale& locale, const QTimeZone& zone = QTimeZone::systemTimeZone());
