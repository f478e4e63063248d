// Small pieces the widget views share.
#include "design/widget/DSWidgetParts.h"

#include "design/DSFont.h"
#include "design/DSSymbolView.h"
#include "i18n/IcuLocale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QTextLayout>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

// A line count below 1 is raised to 1, so fit() has at least one line to fill. The full text is
// kept apart from the label's text because fit() replaces the latter and must start again from the
// whole when the width grows.
DSWidgetLineText::DSWidgetLineText(
    const QString& text, int lines, DSFontToken font, DSColorToken color, QWidget* parent)
    : DSText(text, font, color, parent)
    , m_fullText(text)
    , m_lines(qMax(1, lines))
{
    setAccessibleName(text);
    // Narrower than the text: the layout may squeeze it, the ellipsis shows what was cut.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fit();
}

// A minimum width of 0 lets a layout shrink the label below its text; the height stays that of the
// text now shown.
QSize DSWidgetLineText::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

void DSWidgetLineText::resizeEvent(QResizeEvent* event)
{
    DSText::resizeEvent(event);
    fit();
}

void DSWidgetLineText::changeEvent(QEvent* event)
{
    DSText::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

// Rebuilds the shown text from m_fullText for the current width: earlier lines are copied as the
// layout wraps them, each ended by a newline, and the last allowed line is elided. Runs at
// construction, on each resize and on a font change.
void DSWidgetLineText::fit()
{
    const int width = contentsRect().width();
    // Without a usable width there is nothing to measure against, so the full text stands until a
    // resize brings one.
    if (width <= 0) {
        setText(m_fullText);
        return;
    }
    const QFontMetrics metrics(font());
    QString shown;
    // Lines as the text wraps at word boundaries; what the last allowed line cannot hold is cut.
    QTextLayout layout(m_fullText, font());
    layout.beginLayout();
    for (int line = 0; line < m_lines; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(width);
        if (line + 1 == m_lines) {
            // Elides all the remaining text, not just this line's share, so the ellipsis appears
            // whenever words are left over. "Expirent sous 30 jours" wrapped after "sous" measures
            // "30 jours" here.
            shown += metrics.elidedText(m_fullText.mid(textLine.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at which the line wrapped.
        shown += m_fullText.mid(textLine.textStart(), textLine.textLength()).trimmed() + QLatin1Char('\n');
    }
    layout.endLayout();
    // Text that ends before the last allowed line leaves a newline behind, which would show as an
    // empty line.
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    // A new text can change the size hint and bring another resize, and so another fit(). Doing
    // nothing when the result is unchanged lets that settle.
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

DSWidgetLabel::DSWidgetLabel(
    const QString& symbol, const QString& text, DSFontToken fontToken, DSColorToken color, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const int side = QFontMetrics(fontToken()).height();
    layout->addWidget(new DSSymbolView(symbol, side, color, this), 0, Qt::AlignVCenter);
    layout->addWidget(new DSWidgetLineText(text, 1, fontToken, color, this), 1);
    setAccessibleName(text);
}

QFont DSWidgetFonts::caption()
{
    return DSFont::style(DSTextStyle::caption);
}

QFont DSWidgetFonts::captionSemibold()
{
    return DSFont::style(DSTextStyle::caption, QFont::DemiBold);
}

QFont DSWidgetFonts::caption2()
{
    return DSFont::style(DSTextStyle::caption2);
}

QFont DSWidgetFonts::figure()
{
    return DSFont::system(40, QFont::DemiBold);
}

QString dsWidgetDayMonth(const QDateTime& instant, const QLocale& locale, const QTimeZone& zone)
{
    if (!instant.isValid())
        return {};
    // One formatter per locale and thread: building the pattern generator is the costly part.
    thread_local QHash<QByteArray, std::shared_ptr<icu::SimpleDateFormat>> formats;
    const QByteArray key = IcuLocale::name(locale);
    // The reference points into the hash, so storing the formatter below also caches it. After a
    // failure the entry stays null and the next call tries again.
    std::shared_ptr<icu::SimpleDateFormat>& format = formats[key];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale = IcuLocale::from(locale);
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        // The generator turns the day-and-month skeleton into the locale's own order and
        // punctuation.
        const icu::UnicodeString pattern
            = U_SUCCESS(status) ? generator->getBestPattern(u"dMMM", status) : icu::UnicodeString(u"d MMM");
        format = std::make_shared<icu::SimpleDateFormat>(pattern, icuLocale, status);
        // ICU calls pass an earlier failure along in status, so a generator that failed also ends
        // here, with the date written by Qt.
        if (U_FAILURE(status)) {
            format.reset();
            return QLocale(locale).toString(instant.toTimeZone(zone).date(), QStringLiteral("d MMM"));
        }
    }
    const QByteArray zoneId = zone.isValid() ? zone.id() : QTimeZone::systemTimeZoneId();
    // Set on each call, because the cached formatter is keyed by locale alone and may hold the
    // zone of an earlier call. The formatter takes ownership of the new zone.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString text;
    format->format(static_cast<UDate>(instant.toMSecsSinceEpoch()), text);
    // The length is passed because ICU's buffer need not end with a null; QString makes its own
    // copy.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
