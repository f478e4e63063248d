/*
 * Turns search results into a scrolling column of sections, and supplies the message to show when
 * there is nothing to list. Everything is built in the constructors from the data passed in, with
 * no way to update it afterwards: new results need a new widget. A click travels from a row's
 * button through a lambda holding its own copy of the hit to the callback the owner gave. The rows
 * paint only their highlight and leave the resting background to the band behind them.
 */
#include "design/DSSearchResults.h"

#include "base/CoreStrings.h"
#include "design/DSColor.h"
#include "design/DSContentUnavailable.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "format/Formatting.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
// A plain button whose label is the hit's row; the whole rectangle is the hit area.
class HitRow : public QAbstractButton
{
public:
    HitRow(const GlobalSearchHit& hit, QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(DSPanelIdentifiers::searchHit);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(14);
        row->addWidget(new DSSymbolView(DSSearchResultsList::symbol(hit.kind), 18, &dsInkSecondary, this, 24));
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* title = new DSText(hit.title, &DSFont::rowTitle, &dsInk, this);
        column->addWidget(title);
        QString accessible = hit.title;
        // An empty subtitle counts as none; otherwise the row would gain a blank line and its
        // accessible name would end in a stray comma.
        if (hit.subtitle && !hit.subtitle->isEmpty()) {
            auto* subtitle = new DSText(*hit.subtitle, &DSFont::rowSubtitle, &dsInkSecondary, this);
            // An explicit minimum takes precedence over the label's own size hint in the layout,
            // so a long subtitle cannot force the row wider than the list, which has no horizontal
            // scroll bar.
            subtitle->setMinimumWidth(1);
            column->addWidget(subtitle);
            accessible += QStringLiteral(", ") + *hit.subtitle;
        }
        row->addLayout(column, 1);
        row->addSpacing(8);
        // Never painted, since paintEvent draws no text; the visible title is the label in the
        // layout.
        setText(hit.title);
        setAccessibleName(accessible);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A row at rest paints nothing, so the section's band shows through.
        if (!underMouse() && !isDown() && !hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 6, 6);
        painter.fillPath(shape, isDown() ? dsSurface() : dsQuaternaryFill());
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The highlight depends on underMouse(), which is read only while painting, so entering
        // and leaving must each ask for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// The inset list's rounded band behind one section's rows.
class SectionBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, dsBand());
    }
};
} // namespace

DSSearchResultsList::DSSearchResultsList(
    const GlobalSearchResults& results, std::function<void(const GlobalSearchHit&)> onSelect, QWidget* parent)
    : QWidget(parent)
    , m_onSelect(std::move(onSelect))
{
    setObjectName(DSPanelIdentifiers::searchResults);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, which is what allows the horizontal bar to be
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(6);
    for (const GlobalSearchGroup& group : results.groups) {
        auto* header = new DSEyebrow(localizedTitle(group.kind), DSEyebrow::Tone::muted, content);
        header->setObjectName(DSPanelIdentifiers::searchSection);
        header->setContentsMargins(10, 8, 0, 0);
        column->addWidget(header);
        auto* band = new SectionBand(content);
        auto* rows = new QVBoxLayout(band);
        rows->setContentsMargins(0, 4, 0, 4);
        rows->setSpacing(0);
        for (const GlobalSearchHit& hit : group.hits) {
            auto* row = new HitRow(hit, band);
            // The hit is copied because `results` is only a reference that may be gone by the time
            // of the click. An empty callback makes the click do nothing.
            connect(row, &QAbstractButton::clicked, this, [this, hit] {
                if (m_onSelect)
                    m_onSelect(hit);
            });
            rows->addWidget(row);
        }
        const QString more = moreLine(group);
        if (!more.isEmpty()) {
            auto* line = new DSText(more, &DSFont::rowSubtitle, &dsInkSecondary, band);
            line->setObjectName(DSPanelIdentifiers::searchMore);
            line->setContentsMargins(10, 4, 10, 4);
            rows->addWidget(line);
        }
        column->addWidget(band);
    }
    // Takes up the spare height, so that a few short sections stay at the top instead of spreading
    // out.
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QString DSSearchResultsList::symbol(GlobalSearchKind kind)
{
    switch (kind) {
    case GlobalSearchKind::item:
        return QStringLiteral("shippingbox");
    case GlobalSearchKind::manufacturer:
        return QStringLiteral("building.2");
    case GlobalSearchKind::brand:
        return QStringLiteral("building.2.crop.circle");
    case GlobalSearchKind::vendor:
        return QStringLiteral("storefront");
    case GlobalSearchKind::buyer:
        return QStringLiteral("person.2");
    case GlobalSearchKind::tag:
        return QStringLiteral("tag");
    case GlobalSearchKind::contract:
        return QStringLiteral("doc.text");
    }
    // Reached only by a value outside the cases above, which then gets the item's symbol.
    return QStringLiteral("shippingbox");
}

QString DSSearchResultsList::moreLine(const GlobalSearchGroup& group)
{
    // 12 matches with 3 held leave 9 others. Zero or a negative difference, from a total below the
    // number held, gives no line.
    const qint64 others = group.totalCount - group.hits.size();
    if (others <= 0)
        return {};
    return LP("et %1 autre(s)", { Formatting::integer(others) }, others);
}

DSSearchPlaceholder::DSSearchPlaceholder(const QString& query, bool hasResults, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(DSPanelIdentifiers::searchPlaceholder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString trimmed = query.trimmed();
    // Blankness is tested before the results, so a query made only of spaces shows the invitation
    // to search even when `hasResults` is true.
    if (trimmed.isEmpty()) {
        m_content = new DSContentUnavailable(QStringLiteral("magnifyingglass"), L("Rechercher"),
            L("Équipements, fabricants, marques, vendeurs, acheteurs, tags et contrats."), this);
    } else if (!hasResults) {
        // Quotes the query as typed; the trimmed copy serves only for the blank test.
        m_content = new DSContentUnavailable(QStringLiteral("magnifyingglass"), L("Aucun résultat"),
            LP("Rien ne correspond à « %1 ».", { query }), this);
    }
    // Still null for a query with results: the layout then stays empty, and title() and
    // description() return empty strings.
    if (m_content)
        layout->addWidget(m_content);
}

QString DSSearchPlaceholder::title() const
{
    return m_content ? m_content->title() : QString();
}

QString DSSearchPlaceholder::description() const
{
    return m_content ? m_content->description() : QString();
}
