// What the widget shows while no snapshot can be read.
#include "design/widget/DSWidgetPlaceholder.h"

#include "base/CoreStrings.h"
#include "design/widget/DSWidgetIdentifiers.h"
#include "design/widget/DSWidgetParts.h"

#include <QVBoxLayout>

// Works alone or as the sole content of the small widget or the list. Being a link itself, it
// takes the click in their place and opens the same target.
DSWidgetPlaceholder::DSWidgetPlaceholder(QWidget* parent)
    : DSWidgetLink(WidgetDeepLink::expiring(), parent)
{
    setObjectName(DSWidgetIdentifiers::placeholder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* product = new DSWidgetLabel(
        QStringLiteral("checkmark.shield"), L("Vestaloom"), &DSWidgetFonts::caption2, &dsInkSecondary, this);
    product->setObjectName(DSWidgetIdentifiers::productLabel);
    layout->addWidget(product);
    // With the stretch after the message, this centres the message in the height left under the
    // product label.
    layout->addStretch(1);
    auto* message = new DSText(
        L("Ouvrez Vestaloom pour afficher vos échéances."), &DSWidgetFonts::caption2, &dsInkSecondary, this);
    message->setObjectName(DSWidgetIdentifiers::caption);
    message->setWordWrap(true);
    layout->addWidget(message);
    layout->addStretch(1);
    // The message alone names the whole surface; the product label keeps its own name.
    setAccessibleName(message->text());
}
