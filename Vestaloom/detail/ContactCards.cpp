// "Fabricant & SAV", "Vendeur" and "Acheteur": who made, sold and bought the item.
#include "design/DSContainers.h"
#include "design/DSText.h"
#include "detail/ContactLinks.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DetailSections.h"
#include "detail/DetailWidgets.h"
#include "detail/ItemDetailModel.h"
#include "model/Buyer.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DetailWidgets;

namespace
{
// The card's line: symbol, a column read as one element, a stretch, then the links (under the
// column when the card is narrow).
struct Card {
    // Takes the link buttons through addControl().
    ReflowRow* row;
    // Receives the text lines, from top to bottom.
    QVBoxLayout* column;
    // Holds the column's layout and carries the one accessible name that sums up its lines.
    QWidget* columnWidget;
};

// Builds the frame shared by the three cards and returns the parts the caller still has to fill.
// The card is already in the box on return, so callers only add texts, links and the accessible
// name.
Card makeCard(
    DSPanelGroupBox* box, const char* symbolName, DSColorToken symbolColor, Qt::Alignment alignment, int columnSpacing)
{
    // Created without a parent; adding it to the box's layout further down gives it one, and with
    // it an owner.
    auto* row = new ReflowRow;
    row->setContentsMargins(8, 8, 8, 8);
    QBoxLayout* line = row->leading();
    line->addWidget(symbol(QString::fromLatin1(symbolName), DSTextStyle::title2, symbolColor), 0, alignment);
    auto* columnWidget = new QWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    // A negative spacing keeps the layout's default. The manufacturer card passes -1, the two
    // others 4.
    if (columnSpacing >= 0)
        column->setSpacing(columnSpacing);
    // The column takes the spare width of the line, while the symbol keeps its own.
    line->addWidget(columnWidget, 1, alignment);
    box->contentLayout()->addWidget(row);
    return { row, column, columnWidget };
}

// Adds nothing when no link can be built from the number, so callers need not check it first.
void addPhoneLink(Card& card, const QString& phone, const char* help, const char* identifier)
{
    if (const auto url = phoneLink(phone)) {
        auto* call = link(*url, appText("Appeler"), QStringLiteral("phone"), appText(help), identifier);
        // What assistive technologies read as the value: the number as stored.
        call->setAccessibleDescription(phone);
        card.row->addControl(call);
    }
}
} // namespace

namespace DetailSections
{

// Needs a model with an item that has a manufacturer: both pointers are followed without a test.
// The values are read once, so the card shows the state at the time of the call.
QWidget* manufacturer(const ItemDetailModel& model)
{
    const Manufacturer& m = *model.item()->manufacturer();
    auto* box = group("Fabricant & SAV", QStringLiteral("manufacturer"));
    Card card = makeCard(box, "building.2.fill", &dsInk, Qt::AlignVCenter, -1);
    card.column->addWidget(text(m.name(), DSTextStyle::headline, &dsInk, std::nullopt, true));
    const auto phone = m.supportPhone();
    // The number is shown as stored, whether or not a link can be made from it.
    if (phone)
        card.column->addWidget(text(*phone, DSTextStyle::body, &dsInkSecondary));
    // Joins what the column shows into one name: "Nom" and "0123" are read as "Nom, 0123", and
    // without a number the name stands alone.
    card.columnWidget->setAccessibleName(phone ? m.name() + QStringLiteral(", ") + *phone : m.name());
    if (phone)
        addPhoneLink(card, *phone, "Appeler le SAV", DetailIds::manufacturerCall);
    // Two conditions: a stored address, and one that webSiteLink() accepts. If either fails, the
    // card has no "Support" button.
    if (const auto site = m.websiteURL()) {
        if (const auto url = webSiteLink(*site))
            card.row->addControl(link(*url, appText("Support"), QStringLiteral("safari"), appText("Ouvrir le site web"),
                DetailIds::manufacturerWebsite));
    }
    return box;
}

// Needs an item with a vendor, as the pointers are followed without a test. Each optional text is
// added to the column and to the spoken list together, so what is read aloud keeps the order on
// screen.
QWidget* vendor(const ItemDetailModel& model)
{
    const Vendor& v = *model.item()->vendorEntity();
    auto* box = group("Vendeur", QStringLiteral("vendor"));
    Card card = makeCard(box, "storefront", &dsInkSecondary, Qt::AlignTop, 4);
    // Starts with the company name, so the list is never empty. With only an address besides, the
    // result is "company, address", without a gap for the missing contact.
    QStringList spoken { v.companyName() };
    card.column->addWidget(text(v.companyName(), DSTextStyle::headline, &dsInk, std::nullopt, true));
    if (const auto contact = v.contactName()) {
        card.column->addWidget(text(*contact, DSTextStyle::body, &dsInkSecondary, std::nullopt, true));
        spoken.append(*contact);
    }
    if (const auto address = v.address()) {
        card.column->addWidget(text(*address, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
        spoken.append(*address);
    }
    if (const auto notes = v.notes()) {
        auto* shown = text(*notes, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true);
        // At most three lines.
        shown->setMaximumHeight(QFontMetrics(shown->font()).lineSpacing() * 3);
        // Aligned to the top so that longer notes lose their end and not their beginning. With a
        // line spacing of 14 pixels the limit is 42. The spoken text still holds the notes in
        // full.
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        card.column->addWidget(shown);
        spoken.append(*notes);
    }
    card.columnWidget->setAccessibleName(spoken.join(QStringLiteral(", ")));
    // Unlike the manufacturer's, this number is not written in the column; it is found in the
    // description of the call button.
    if (const auto phone = v.phone())
        addPhoneLink(card, *phone, "Appeler le vendeur", DetailIds::vendorCall);
    // An address that mailLink() refuses gets no button and is shown nowhere else on the card.
    if (const auto email = v.email()) {
        if (const auto url = mailLink(*email))
            card.row->addControl(link(*url, appText("Écrire"), QStringLiteral("envelope"), appText("Envoyer un e-mail"),
                DetailIds::vendorMail));
    }
    return box;
}

// Needs an item with a buyer, followed without a test. This card has texts only and adds no link.
QWidget* buyer(const ItemDetailModel& model)
{
    const Buyer& b = *model.item()->buyer();
    auto* box = group("Acheteur", QStringLiteral("buyer"));
    Card card = makeCard(box, "person.crop.circle.fill", &dsInkSecondary, Qt::AlignTop, 4);
    card.column->addWidget(text(b.displayName(), DSTextStyle::headline, &dsInk, std::nullopt, true));
    QString spoken = b.displayName();
    // The separator is added together with the address, so a buyer without one is read as the bare
    // name.
    if (const auto address = b.address()) {
        card.column->addWidget(text(*address, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
        spoken += QStringLiteral(", ") + *address;
    }
    card.columnWidget->setAccessibleName(spoken);
    return box;
}

} // namespace DetailSections
