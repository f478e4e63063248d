// The small widget: how many items expire within thirty days.
#include "design/widget/DSWidgetSmall.h"

#include "base/CoreStrings.h"
#include "design/widget/DSWidgetIdentifiers.h"
#include "design/widget/DSWidgetParts.h"
#include "design/widget/DSWidgetPlaceholder.h"
#include "format/Formatting.h"

#include <QVBoxLayout>

// Builds its content once, from top to bottom: the product label, a flexible space, the count and
// its caption. The whole surface is a single link, with no inner target when a snapshot is
// present.
DSWidgetSmall::DSWidgetSmall(const std::optional<WidgetSnapshot>& snapshot, QWidget* parent)
    : DSWidgetLink(WidgetDeepLink::expiring(), parent)
{
    setObjectName(DSWidgetIdentifiers::small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!snapshot) {
        // Returning here leaves the placeholder as the only child, so no count is shown that could
        // be taken for a real zero.
        layout->addWidget(new DSWidgetPlaceholder(this));
        return;
    }
    layout->setSpacing(4);
    auto* product = new DSWidgetLabel(
        QStringLiteral("checkmark.shield"), L("Vestaloom"), &DSWidgetFonts::caption2, &dsInkSecondary, this);
    product->setObjectName(DSWidgetIdentifiers::productLabel);
    layout->addWidget(product);
    // The only stretch in the column, so the count and its caption sit at the bottom.
    layout->addStretch(1);
    auto* count = new DSText(Formatting::integer(snapshot->expiringWithin30Days), &DSWidgetFonts::figure, &dsInk, this);
    count->setObjectName(DSWidgetIdentifiers::count);
    layout->addWidget(count);
    // Allowed two lines before it is cut. The accessible name reads fullText(), so a shortened
    // caption is still announced whole.
    auto* caption
        = new DSWidgetLineText(L("Expirent sous 30 jours"), 2, &DSWidgetFonts::caption2, &dsInkSecondary, this);
    caption->setObjectName(DSWidgetIdentifiers::caption);
    layout->addWidget(caption);
    // One element for assistive technologies, as the children read together.
    setAccessibleName(QStringList { L("Vestaloom"), count->text(), caption->fullText() }.join(QLatin1Char(' ')));
}
