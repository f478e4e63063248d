// The medium and large widgets: the count and the next deadlines.
#include "design/widget/DSWidgetList.h"

#include "base/CoreStrings.h"
#include "design/DSSymbolView.h"
#include "design/widget/DSWidgetIdentifiers.h"
#include "design/widget/DSWidgetParts.h"
#include "design/widget/DSWidgetPlaceholder.h"
#include "format/Formatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ids = DSWidgetIdentifiers;

// Builds its content once from the snapshot and has no way to refresh it, so new data needs a new
// widget. The list is itself a link, and the rows placed on it are links of their own that take
// the clicks made on them.
DSWidgetList::DSWidgetList(const std::optional<WidgetSnapshot>& snapshot, int limit, QWidget* parent)
    : DSWidgetLink(WidgetDeepLink::expiring(), parent)
{
    setObjectName(ids::list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!snapshot) {
        // The placeholder is a link to the same target as the list, so a click opens the same
        // place whichever of the two receives it.
        layout->addWidget(new DSWidgetPlaceholder(this));
        return;
    }
    layout->setSpacing(8);

    auto* header = new QWidget(this);
    header->setObjectName(ids::header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    // The label takes the stretch, which pushes the count to the right edge and lets the label be
    // cut first when room is short.
    headerLayout->addWidget(new DSWidgetLabel(QStringLiteral("clock.badge.exclamationmark"), L("Expirent bientôt"),
                                &DSWidgetFonts::caption, &dsInkSecondary, header),
        1, Qt::AlignVCenter);
    auto* count = new DSText(
        Formatting::integer(snapshot->expiringWithin30Days), &DSWidgetFonts::captionSemibold, &dsInk, header);
    count->setObjectName(ids::count);
    headerLayout->addWidget(count, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    // The empty line answers an empty list, not a limit that hides every entry.
    if (snapshot->upcoming.isEmpty()) {
        // Equal stretches above and below centre the line in the space under the header.
        layout->addStretch(1);
        auto* empty
            = new DSText(L("Rien ne tombe dans les trente jours."), &DSWidgetFonts::caption2, &dsInkSecondary, this);
        empty->setObjectName(ids::emptyLine);
        empty->setWordWrap(true);
        layout->addWidget(empty);
        layout->addStretch(1);
        return;
    }
    const QLocale locale = snapshot->locale();
    // A negative limit counts as 0. With 5 entries, a limit of 3 gives 3 rows; with 2 entries, a
    // limit of 6 gives 2, so the index stays inside the list.
    for (qsizetype i = 0; i < qMin<qsizetype>(qMax(limit, 0), snapshot->upcoming.size()); ++i)
        layout->addWidget(new DSWidgetRow(snapshot->upcoming[i], locale, this));
    // Takes the spare height, so the rows stay together under the header instead of spreading out.
    layout->addStretch(1);
}

// The entry's id serves twice: in the link that a click opens, and in m_id for callers that need
// to know which entry the row shows. The other values go into the child views.
DSWidgetRow::DSWidgetRow(const WidgetSnapshot::Entry& entry, const QLocale& locale, QWidget* parent)
    : DSWidgetLink(WidgetDeepLink::item(entry.id), parent)
    , m_id(entry.id)
{
    setObjectName(ids::row);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // The marker sits on the title's first line, centred on its height (the first baseline).
    auto* symbol
        = new DSSymbolView(entry.isOverdue ? QStringLiteral("exclamationmark.circle.fill") : QStringLiteral("circle"),
            8, entry.isOverdue ? &dsStatusExpired : &dsInkTertiary, this);
    symbol->setObjectName(ids::rowSymbol);
    const int titleHeight = QFontMetrics(DSWidgetFonts::caption()).height();
    auto* marker = new QVBoxLayout;
    // With a title 18 pixels high and a symbol of 8, the top margin is (18 - 8) / 2 = 5. The bound
    // avoids a negative margin when the symbol is taller than the title.
    marker->setContentsMargins(0, qMax(0, (titleHeight - symbol->height()) / 2), 0, 0);
    marker->addWidget(symbol);
    marker->addStretch(1);
    layout->addLayout(marker);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new DSWidgetLineText(entry.title, 1, &DSWidgetFonts::caption, &dsInk, this);
    title->setObjectName(ids::rowTitle);
    auto* detail = new DSWidgetLineText(entry.detail, 1, &DSWidgetFonts::caption2, &dsInkSecondary, this);
    detail->setObjectName(ids::rowDetail);
    texts->addWidget(title);
    texts->addWidget(detail);
    // The texts get the width that the marker and the date leave. They accept any width, so a
    // narrow row shortens them and not the date.
    layout->addLayout(texts, 1);

    layout->addSpacing(4);
    auto* date = new DSText(dsWidgetDayMonth(entry.date, locale), &DSWidgetFonts::caption2, &dsInkSecondary, this);
    date->setObjectName(ids::rowDate);
    // The date's baseline follows the title's: both start at the top of the row.
    const int shift
        = QFontMetrics(DSWidgetFonts::caption()).ascent() - QFontMetrics(DSWidgetFonts::caption2()).ascent();
    auto* dateColumn = new QVBoxLayout;
    // With ascents of 12 for the title and 10 for the date, the date moves down by 2. The margin
    // stays at 0 if the date's font has the larger ascent.
    dateColumn->setContentsMargins(0, qMax(0, shift), 0, 0);
    dateColumn->addWidget(date);
    dateColumn->addStretch(1);
    layout->addLayout(dateColumn);

    // Joins the entry's own title and detail, not the labels' text, which may be cut with an
    // ellipsis.
    setAccessibleName(QStringList { entry.title, entry.detail, date->text() }.join(QStringLiteral(", ")));
}
