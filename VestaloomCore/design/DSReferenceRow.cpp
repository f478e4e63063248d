/*
 * Builds a list row once and then only updates its texts and colours. The constructor creates the
 * glyph, the labels and the layout, and the setters store their value and refresh the label
 * concerned. Font and colour choices that depend on the alert flag or on the increased prominence
 * are made in one place, applyColors, which reads the stored state, so the setters can be called
 * in any order.
 */
#include "design/DSReferenceRow.h"

#include "design/DSFont.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
// A 12-point ring stroked inside its bounds, centred in the 24-point glyph frame.
class RingView : public QWidget
{
public:
    RingView(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 2));
        // Pulled in by half the 2-point pen: the path runs from 7 to 17, so the stroke's outer
        // edge falls exactly on the 12-point square from 6 to 18.
        painter.drawEllipse(QRectF(6, 6, 12, 12).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_color;
};

QFont semiboldCaption()
{
    return DSFont::style(DSTextStyle::caption, QFont::DemiBold);
}
} // namespace

DSReferenceRow::DSReferenceRow(const Glyph& glyph, const QString& title, const QString& count,
    const std::optional<QString>& detail, const std::optional<QString>& trailing, bool trailingIsAlert, QWidget* parent)
    : QWidget(parent)
    , m_count(count)
    , m_detail(detail)
    , m_trailing(trailing)
    , m_trailingIsAlert(trailingIsAlert)
    , m_glyph(glyph)
    , m_title(new DSText(title, &DSFont::rowTitle, &dsInk, this))
    , m_subtitle(new DSText(subtitle(count, detail), &DSFont::rowSubtitle, &dsInkSecondary, this))
    , m_trailingLabel(new DSText(QString(), &DSFont::numericCaption, &dsInkSecondary, this))
{
    // The ring takes its colour here for good; the symbol starts in the secondary colour, and a
    // tinted one gets its own when applyColors runs.
    if (glyph.kind == Glyph::Kind::ring)
        m_glyphView = new RingView(glyph.color, this);
    else
        m_glyphView = new DSSymbolView(glyph.symbolName, 18, &dsInkSecondary, this, 24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    row->addWidget(m_glyphView, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    row->addSpacing(8);
    row->addWidget(m_trailingLabel, 0, Qt::AlignVCenter);
    setAccessibleName(title + QStringLiteral(", ") + m_subtitle->text());
    // Must come last: it ends in applyColors, which uses the glyph view and the labels. It also
    // hides the trailing label when there is no trailing text.
    setTrailing(trailing, trailingIsAlert);
}

QString DSReferenceRow::subtitle(const QString& count, const std::optional<QString>& detail)
{
    if (detail && !detail->isEmpty())
        return count + QStringLiteral(" · ") + *detail;
    return count;
}

void DSReferenceRow::setDetail(const std::optional<QString>& detail)
{
    m_detail = detail;
    m_subtitle->setText(subtitle(m_count, detail));
}

void DSReferenceRow::setTrailing(const std::optional<QString>& trailing, bool isAlert)
{
    m_trailing = trailing;
    m_trailingIsAlert = isAlert;
    // Presence decides, not content: an empty but present string leaves the label visible with no
    // text.
    m_trailingLabel->setVisible(trailing.has_value());
    m_trailingLabel->setText(trailing.value_or(QString()));
    applyColors();
}

void DSReferenceRow::setIncreasedBackgroundProminence(bool increased)
{
    m_increased = increased;
    applyColors();
}

QString DSReferenceRow::subtitleText() const
{
    return m_subtitle->text();
}

std::optional<QString> DSReferenceRow::trailingText() const
{
    return m_trailing;
}

void DSReferenceRow::applyColors()
{
    // Both branches set the font, so a row that stops being an alert returns to the numeric
    // caption.
    if (m_trailingIsAlert)
        m_trailingLabel->setFixedFont(semiboldCaption());
    else
        m_trailingLabel->setFontToken(&DSFont::numericCaption);
    m_trailingLabel->setColorToken(m_trailingIsAlert || m_increased ? &dsInk : &dsInkSecondary);
    m_subtitle->setColorToken(m_increased ? &dsInk : &dsInkSecondary);
    // The cast gives null for a ring, which therefore keeps its colour whatever the prominence.
    if (auto* symbol = qobject_cast<DSSymbolView*>(m_glyphView)) {
        // A tinted glyph gives up its own colour while the prominence is increased, and gets it
        // back afterwards.
        if (m_glyph.kind == Glyph::Kind::tinted && !m_increased)
            symbol->setColor(m_glyph.color);
        else
            symbol->setColorToken(m_increased ? &dsInk : &dsInkSecondary);
    }
}
