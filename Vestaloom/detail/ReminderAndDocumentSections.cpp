// "Notifications" (the item's expiry warnings), "Documents" and "Notes".
#include "design/DSContainers.h"
#include "design/DSText.h"
#include "design/DSToggleButton.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DetailSections.h"
#include "detail/DetailWidgets.h"
#include "detail/ItemDetailModel.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"
#include "shell/FlowLayout.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace DetailWidgets;

namespace DetailSections
{

// Builds one toggle per entry of model.toggles(). Toggles, their buttons and the day options are
// matched by position alone, so toggles() must list its entries in the order of
// WarrantyItem::alertLeadDayOptions() and be no longer than it.
QWidget* notifications(ItemDetailModel& model, QWidget* page)
{
    auto* box = group("Notifications", QStringLiteral("notifications"));
    auto* column = DetailWidgets::column(10);
    column->addWidget(text(appText("Avertissements d’échéance"), DSTextStyle::subheadline, &dsInk, QFont::DemiBold));
    column->addWidget(
        text(model.notificationsExplanation(), DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
    // The toggles go on as many lines as the column needs.
    auto* toggleHolder = new QWidget;
    auto* toggles = new FlowLayout(8, toggleHolder);
    // Guarded pointers, because the list is copied into the click handlers: a button deleted while
    // a press is handled reads as null there instead of dangling.
    QList<QPointer<QPushButton>> buttons;
    for (const ItemDetailModel::Toggle& t : model.toggles()) {
        auto* toggle = new DSToggleButton(t.label);
        toggle->setObjectName(QString::fromLatin1(DetailIds::alertPrefix) + QString::number(t.days));
        toggle->setChecked(t.on);
        toggle->setFont(DSFont::style(DSTextStyle::caption, QFont::Medium));
        toggles->addWidget(toggle);
        buttons.append(toggle);
    }
    // The toggles show the stored list, never their own: after a press (saved, or rolled back
    // by the failed-save reporter) they read it again.
    const auto show = [&model, buttons] {
        // Read afresh on each call, since the states taken when the row was built are out of date
        // after a press. The loop stops at the shorter of the two lists, and setChecked emits no
        // clicked, so showing the states cannot start another press.
        const auto states = model.toggles();
        for (qsizetype i = 0; i < buttons.size() && i < states.size(); ++i) {
            if (buttons[i])
                buttons[i]->setChecked(states[i].on);
        }
    };
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const qint64 days = WarrantyItem::alertLeadDayOptions().at(i);
        // The model is the context object, so the connection ends with the model or the button,
        // whichever goes first. `days` and `show` are captured by value because they are locals of
        // this function.
        QObject::connect(buttons[i], &QPushButton::clicked, &model, [&model, page, days, show] {
            model.toggleAlertLead(days, page);
            show();
        });
    }
    column->addWidget(toggleHolder);
    box->contentLayout()->addLayout(column);
    return box;
}

// Needs an item in the model, as notes() does. The receipt decides the symbol and whether there is
// a preview button with its shortcut; without one, the title and the optional count stand alone.
QWidget* documents(ItemDetailModel& model, QWidget* page)
{
    const bool hasReceipt = model.item()->receiptData().has_value();
    auto* box = group("Documents", QStringLiteral("documents"));
    auto* line = new QHBoxLayout;
    line->setContentsMargins(8, 8, 8, 8);
    line->addWidget(symbol(hasReceipt ? QStringLiteral("doc.text.image") : QStringLiteral("doc.badge.plus"),
        DSTextStyle::title2, &dsInkSecondary));
    // A widget rather than a bare layout, so that title and count can carry a single accessible
    // name: title "A" with count "B" is spoken as "A, B".
    auto* column = new QWidget;
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    auto* title = text(model.documentTitle(), DSTextStyle::body, &dsInk, std::nullopt, true);
    title->setObjectName(DetailIds::documentTitle);
    texts->addWidget(title);
    QString spoken = model.documentTitle();
    if (const auto count = model.recognisedTextCount()) {
        auto* countLabel = text(*count, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true);
        countLabel->setObjectName(DetailIds::documentCount);
        texts->addWidget(countLabel);
        spoken += QStringLiteral(", ") + *count;
    }
    column->setAccessibleName(spoken);
    line->addWidget(column, 1);
    if (hasReceipt) {
        auto* preview = button(appText("Prévisualiser"), QString(), QString(), DetailIds::documentPreview);
        preview->setFlat(false);
        QObject::connect(preview, &QPushButton::clicked, &model, [&model] { model.setShowingDocument(true); });
        // Space alone previews while the focus is in the page (a focused button takes its own Space).
        auto* space = new QShortcut(QKeySequence(Qt::Key_Space), page);
        // Keeps Space to the page and its children; the default context would take it in the whole
        // window.
        space->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through click() gives Space the same path as the mouse, and a disabled button
        // ignores both.
        QObject::connect(space, &QShortcut::activated, preview, &QPushButton::click);
        // The shortcut belongs to the page, which can outlive this section. Without this line a
        // rebuilt section would add a second Space shortcut beside the old one, and Qt reports two
        // matching shortcuts as ambiguous instead of activating either.
        QObject::connect(preview, &QObject::destroyed, space, &QObject::deleteLater);
        line->addWidget(preview);
    }
    box->contentLayout()->addLayout(line);
    return box;
}

QWidget* notes(const ItemDetailModel& model)
{
    auto* box = group("Notes", QStringLiteral("notes"));
    auto* shown = text(model.item()->notes().value_or(QString()), DSTextStyle::body, &dsInk, std::nullopt, true);
    shown->setObjectName(DetailIds::notes);
    shown->setContentsMargins(8, 8, 8, 8);
    // Text can be selected with the mouse and, once the label has the focus, with the keys;
    // neither flag makes it editable.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->contentLayout()->addWidget(shown);
    return box;
}

} // namespace DetailSections
