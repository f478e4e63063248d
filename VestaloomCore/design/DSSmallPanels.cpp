/*
 * Provides three independent panels: a back button bar, a chart legend and a repair verdict. The
 * bar and the verdict are built once in their constructors. The legend can change: its setters
 * store the new state and then rebuild the whole grid, with the number of columns derived again
 * each time from the requested count and the text size flag. Legend cells are painted by hand so
 * that they can shrink and then shorten their label in a narrow column.
 */
#include "design/DSSmallPanels.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace
{
// One legend cell: a 9-point dot and the label on one line.
class LegendCell : public QWidget
{
public:
    LegendCell(const DSChartLegendEntry& entry, QWidget* parent)
        : QWidget(parent)
        , m_entry(entry)
    {
        setObjectName(DSPanelIdentifiers::legendCell);
        setAccessibleName(entry.label);
        // Lets a column become narrower than the label; paintEvent then deals with the lack of
        // room.
        setMinimumWidth(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(DSFont::rowSubtitle());
        // The dot's 9 points plus a gap of 8 make the 17 by which paintEvent insets the text: a
        // label 60 wide asks for 77.
        return { 9 + 8 + metrics.horizontalAdvance(m_entry.label), qMax(9, metrics.height()) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_entry.color);
        painter.drawEllipse(QRectF(0, (height() - 9) / 2.0, 9, 9));
        const QRect textRect = rect().adjusted(17, 0, 0, 0);
        QFont font = DSFont::rowSubtitle();
        const double full = font.pointSizeF();
        // A single reduction, not a search for the best size: a 12-point font becomes 10.2. A
        // label still too wide at that size is cut with an ellipsis below.
        if (QFontMetrics(font).horizontalAdvance(m_entry.label) > textRect.width())
            font.setPointSizeF(full * 0.85);
        painter.setFont(font);
        painter.setPen(dsInkSecondary());
        const QString shown = QFontMetrics(font).elidedText(m_entry.label, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    DSChartLegendEntry m_entry;
};

bool accessibilityTextSize()
{
    const QFont font = QGuiApplication::font();
    // A font sized in pixels reports −1 here and so counts as normal size.
    return font.pointSizeF() >= 18;
}

DSColorToken colorOf(RepairVerdict::Recommendation recommendation)
{
    switch (recommendation) {
    case RepairVerdict::Recommendation::repair:
        return &dsStatusValid;
    case RepairVerdict::Recommendation::replace:
        return &dsStatusWarning;
    case RepairVerdict::Recommendation::undecided:
        break;
    }
    return &dsInkSecondary;
}
} // namespace

DSBackBar::DSBackBar(const QString& title, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 18, 0);
    row->setSpacing(4);
    auto* button = new QToolButton(this);
    button->setObjectName(DSPanelIdentifiers::detailBack);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(DSFont::rowSubtitle());
    button->setText(title);
    button->setAccessibleName(title);
    const int glyph = QFontMetrics(DSFont::rowSubtitle()).height();
    button->setIconSize(QSize(glyph, glyph));
    button->setIcon(QIcon(DSSymbol::pixmap(QStringLiteral("chevron.left"), glyph, dsAccentInk(), devicePixelRatioF())));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, dsAccentInk());
    button->setPalette(palette);
    // The callback is copied into the lambda, because the constructor's parameter is gone when the
    // click comes; an empty one is ignored.
    connect(button, &QToolButton::clicked, this, [action] {
        if (action)
            action();
    });
    row->addWidget(button);
    row->addStretch(1);
}

DSChartLegend::DSChartLegend(const QList<DSChartLegendEntry>& entries, int columns, QWidget* parent)
    : QWidget(parent)
    , m_entries(entries)
    , m_columns(columns)
    , m_accessibilitySize(accessibilityTextSize())
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(4);
    // Needs the entries, the column count, the text size flag and the grid, all set in the
    // initialiser list.
    rebuild();
}

int DSChartLegend::effectiveColumns(int columns, bool accessibilitySize)
{
    // The result is at least 1, which rebuild relies on when it divides by it. Three requested
    // columns stay 3 at normal text size and become 1 at an accessibility size; a request for 0 or
    // a negative number also gives 1.
    if (accessibilitySize || columns < 2)
        return 1;
    return columns;
}

void DSChartLegend::setColumns(int columns)
{
    m_columns = columns;
    rebuild();
}

void DSChartLegend::setEntries(const QList<DSChartLegendEntry>& entries)
{
    // Equal entries keep the existing cells; anything else destroys and recreates them all.
    if (entries == m_entries)
        return;
    m_entries = entries;
    rebuild();
}

void DSChartLegend::setAccessibilityTextSize(bool accessibilitySize)
{
    // Replaces the value that the constructor read from the application font; later changes of
    // that font are not followed here.
    m_accessibilitySize = accessibilitySize;
    rebuild();
}

int DSChartLegend::shownColumns() const
{
    return effectiveColumns(m_columns, m_accessibilitySize);
}

void DSChartLegend::rebuild()
{
    // Deleting a layout item does not delete its widget, so both are deleted; otherwise the old
    // cells would remain as children of the legend. Taking index 0 each time empties the grid, as
    // the later items move down.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Entries fill the grid row by row: with 3 columns, the entry at index 4 goes to row 4 / 3 =
    // 1, column 4 % 3 = 1.
    const int columns = shownColumns();
    // Cells fill their flexible column and paint their content leading, so a label never loses width to
    // the layout's alignment.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_grid->addWidget(new LegendCell(m_entries.at(i), this), int(i / columns), int(i % columns));
    for (int column = 0; column < columns; ++column)
        m_grid->setColumnStretch(column, 1);
}

DSRepairVerdictCard::DSRepairVerdictCard(const RepairVerdict& verdict, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    // One token for the symbol and the title, so the two always match.
    const DSColorToken color = colorOf(verdict.recommendation);
    const int glyph = QFontMetrics(DSFont::rowTitle()).height();
    head->addWidget(new DSSymbolView(symbol(verdict.recommendation), glyph, color, this));
    auto* title = new DSText(localizedTitle(verdict.recommendation), &DSFont::rowTitle, color, this);
    title->setObjectName(DSPanelIdentifiers::verdictRecommendation);
    head->addWidget(title, 1);
    column->addLayout(head);
    // Gathers the title and then the reasons in order, joined by ". " at the end, so the whole
    // verdict can be read from the card's accessible name.
    QStringList accessible { title->text() };
    for (const QString& reason : verdict.reasons) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* bullet = new DSText(QStringLiteral("•"), &DSFont::rowSubtitle, &dsInkTertiary, this);
        // Aligned to the top so that the bullet stays beside the first line when a reason wraps.
        line->addWidget(bullet, 0, Qt::AlignTop);
        auto* text = new DSText(reason, &DSFont::rowSubtitle, &dsInkSecondary, this);
        text->setObjectName(DSPanelIdentifiers::verdictReason);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addLayout(line);
        accessible << reason;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(accessible.join(QStringLiteral(". ")));
}

QString DSRepairVerdictCard::symbol(RepairVerdict::Recommendation recommendation)
{
    switch (recommendation) {
    case RepairVerdict::Recommendation::repair:
        return QStringLiteral("wrench.and.screwdriver");
    case RepairVerdict::Recommendation::replace:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case RepairVerdict::Recommendation::undecided:
        // Undecided leaves the switch and shares the question mark below with any value outside
        // the enumeration.
        break;
    }
    return QStringLiteral("questionmark.circle");
}
