// "Garanties" and "Contrats de garantie (groupés)": every coverage of the item, earliest end first.
#include "design/DSContainers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DetailSections.h"
#include "detail/DetailWidgets.h"
#include "detail/ItemDetailModel.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DetailWidgets;

namespace
{
// There is no default case, so a compiler can warn when a kind is added without a symbol. The
// return after the switch covers a value outside the four.
const char* kindSymbol(WarrantyKind kind)
{
    switch (kind) {
    case WarrantyKind::manufacturer:
        return "building.2";
    case WarrantyKind::seller:
        return "storefront";
    case WarrantyKind::supplemental:
        return "doc.text";
    case WarrantyKind::legal:
        return "checkmark.seal";
    }
    return "doc.text";
}

QWidget* divider()
{
    auto* rule = new DSRule;
    rule->setObjectName(DetailIds::divider);
    return rule;
}

// Lays out symbol, texts and optional controls for one coverage. The warranty is read during the
// build and not kept: the row holds copied texts and the click handler a copied id, so neither
// depends on the record afterwards.
QWidget* warrantyRow(ItemDetailModel& model, DeviceWarranty& warranty)
{
    const auto t = model.warrantyTexts(warranty);
    auto* row = new ReflowRow;
    row->setObjectName(QString::fromLatin1(DetailIds::warrantyPrefix) + warranty.id().toString(QUuid::WithoutBraces));
    QBoxLayout* line = row->leading();
    auto* icon = symbol(QString::fromLatin1(kindSymbol(warranty.kind())), DSTextStyle::body,
        t.expired ? &dsInkTertiary : &dsInkSecondary, 24);
    // Records on the icon the state that its colour shows, so it can be read back with
    // property("expired").
    icon->setProperty("expired", t.expired);
    line->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QWidget;
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    // Gathers the lines in the order they are shown: title, period, contract if there is one, then
    // state. A row without a contract is spoken as "title, period, state".
    QStringList spoken { t.title, t.period };
    texts->addWidget(text(t.title, DSTextStyle::headline, &dsInk, std::nullopt, true));
    texts->addWidget(text(t.period, DSTextStyle::body, &dsInkSecondary, std::nullopt, true));
    if (t.contract) {
        texts->addWidget(text(*t.contract, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
        spoken.append(*t.contract);
    }
    texts->addWidget(text(t.state, DSTextStyle::caption2, &dsInkSecondary, QFont::DemiBold, true));
    spoken.append(t.state);
    // Named on the column and not on the row, so the document button and the bell added below keep
    // names of their own.
    column->setAccessibleName(spoken.join(QStringLiteral(", ")));
    line->addWidget(column, 1, Qt::AlignTop);

    if (warranty.documentData()) {
        auto* show = button(appText("Voir le document"), QStringLiteral("doc.text.magnifyingglass"),
            appText("Voir le document de la garantie"), DetailIds::warrantyDocument);
        const QUuid id = warranty.id();
        // The click just records the id in the model; opening the document is left to whoever
        // follows that state.
        QObject::connect(show, &QPushButton::clicked, &model, [&model, id] { model.setSelectedWarrantyDocument(id); });
        row->addControl(show);
    }
    // An empty optional leaves the bell out altogether. When present, symbol and text share one
    // widget so that they are added as a single control and read under one name.
    if (t.bell) {
        auto* bell = new QWidget;
        auto* bellLine = new QHBoxLayout(bell);
        bellLine->setContentsMargins(0, 0, 0, 0);
        bellLine->setSpacing(4);
        bellLine->addWidget(symbol(QStringLiteral("bell"), DSTextStyle::caption, &dsInkSecondary));
        bellLine->addWidget(text(*t.bell, DSTextStyle::caption, &dsInkSecondary));
        bell->setAccessibleName(*t.bell);
        row->addControl(bell);
    }
    return row;
}

// Unlike a warranty row, the whole row is the button: the chevron has no handler, and the
// accessible name goes on the row itself, made of name, subtitle and, when present, the other
// items covered.
QWidget* contractRow(ItemDetailModel& model, SharedWarrantyExtension& contract)
{
    auto* row = new ClickableRow;
    row->setObjectName(QString::fromLatin1(DetailIds::contractPrefix) + contract.id().toString(QUuid::WithoutBraces));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(symbol(QStringLiteral("doc.text"), DSTextStyle::body, &dsInkSecondary, 24), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    const QString subtitle = model.contractSubtitle(contract);
    QStringList spoken { contract.contractName(), subtitle };
    texts->addWidget(text(contract.contractName(), DSTextStyle::headline, &dsInk, std::nullopt, true));
    texts->addWidget(text(subtitle, DSTextStyle::body, &dsInkSecondary, std::nullopt, true));
    // The shown item's id is passed along with the contract; when no text comes back, both the
    // line and its spoken part are omitted.
    if (const auto others = ItemDetailModel::coversAlso(contract, model.itemId())) {
        texts->addWidget(text(*others, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
        spoken.append(*others);
    }
    line->addLayout(texts, 1);
    line->addWidget(symbol(QStringLiteral("chevron.right"), DSTextStyle::body, &dsInkTertiary), 0, Qt::AlignVCenter);
    row->setAccessibleName(spoken.join(QStringLiteral(", ")));
    row->finish();
    // Copied so that the handler does not hold a reference to the contract, which may be gone by
    // the time of the click.
    const QUuid id = contract.id();
    QObject::connect(row, &QAbstractButton::clicked, &model, [&model, id] { model.setSelectedSharedExtension(id); });
    return row;
}
} // namespace

namespace DetailSections
{

// Needs an item in the model. An empty list gives a single explanatory line; the loop then does
// not run, which also keeps last() from being called on an empty list.
QWidget* warranties(ItemDetailModel& model)
{
    auto* box = group("Garanties", QStringLiteral("warranties"));
    auto* column = DetailWidgets::column(10);
    const QList<DeviceWarranty*> sorted = ItemDetailModel::sortedWarranties(*model.item());
    if (sorted.isEmpty()) {
        auto* none = text(appText("Aucune garantie enregistrée."), DSTextStyle::body, &dsInkSecondary);
        none->setObjectName(DetailIds::warrantiesEmpty);
        column->addWidget(none);
    }
    for (DeviceWarranty* w : sorted) {
        column->addWidget(warrantyRow(model, *w));
        // Dividers go between rows, not after the last: three warranties with distinct ids get
        // two. The test compares ids, so it relies on their being unique within the list.
        if (w->id() != sorted.last()->id())
            column->addWidget(divider());
    }
    box->contentLayout()->addLayout(column);
    return box;
}

// Has no line for an empty list: without contracts the box holds its title and an empty column.
QWidget* contracts(ItemDetailModel& model)
{
    auto* box = group("Contrats de garantie (groupés)", QStringLiteral("contracts"));
    auto* column = DetailWidgets::column(8);
    const QList<SharedWarrantyExtension*> sorted = ItemDetailModel::sortedContracts(*model.item());
    for (SharedWarrantyExtension* c : sorted) {
        column->addWidget(contractRow(model, *c));
        if (c->id() != sorted.last()->id())
            column->addWidget(divider());
    }
    box->contentLayout()->addLayout(column);
    return box;
}

} // namespace DetailSections
