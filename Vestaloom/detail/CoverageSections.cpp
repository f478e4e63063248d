// The header, "Couverture", "Actions recommandées" and "Informations".
#include "design/DSContainers.h"
#include "design/DSSymbolView.h"
#include "design/DSTag.h"
#include "design/DSText.h"
#include "detail/ContactLinks.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DetailSections.h"
#include "detail/DetailWidgets.h"
#include "detail/ItemDetailModel.h"
#include "detail/TagChip.h"
#include "format/Formatting.h"
#include "model/ItemTag.h"
#include "model/WarrantyItem.h"
#include "shell/AppStrings.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DetailWidgets;

namespace
{
// The category symbol in a 58-point square framed by a 1-point divider line (radius 4).
class SymbolTile : public QWidget
{
public:
    // The fixed size keeps the tile square whatever room the header row has. The symbol is centred
    // inside it by a layout without margins.
    explicit SymbolTile(const QString& name)
    {
        setFixedSize(58, 58);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new DSSymbolView(name, 38, &dsInkSecondary, this, 58);
        view->setAlignment(Qt::AlignCenter);
        layout->addWidget(view);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dsDivider(palette()), 1));
        // A 1-pixel line is centred on its path, so the rectangle is moved in by half a pixel. In
        // a tile 58 wide the path runs from 0.5 to 57.5 and the line fills 0 to 1 and 57 to 58,
        // without being clipped at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// The switch has no default, so a compiler can warn when a new kind is added without a symbol. The
// last return serves only values outside the listed kinds.
const char* actionSymbol(WarrantyActionKind kind)
{
    switch (kind) {
    case WarrantyActionKind::expiringSoon:
        return "exclamationmark.triangle.fill";
    case WarrantyActionKind::renewal:
        return "arrow.triangle.2.circlepath";
    case WarrantyActionKind::openReceipt:
        return "doc.text.fill";
    case WarrantyActionKind::contactVendor:
        return "phone.fill";
    case WarrantyActionKind::reportIssue:
        return "wrench.and.screwdriver.fill";
    }
    return "questionmark";
}

// Lays out ready-made rows in a titled box, in the order given. Coverage and information differ
// only in title, key, spacing and rows.
QWidget* rowsGroup(const char* title, const QString& key, int rowSpacing, const QList<ItemDetailModel::Row>& rows)
{
    auto* box = group(title, key);
    auto* grid = rowGrid(rowSpacing);
    for (const auto& r : rows)
        addRow(grid, r.key, r.label, r.value);
    box->contentLayout()->addLayout(grid);
    return box;
}

// Picks the widget at the end of a suggestion's row, or null when there is nothing to show; the
// caller must test for that. The widget has no parent yet and gets one when it is added to the
// row. The click handlers use the model as their context object, so they are disconnected when it
// is destroyed.
QWidget* trailingControl(ItemDetailModel& model, const WarrantyActionSuggestion& s)
{
    const WarrantyItem* item = model.item();
    switch (s.kind) {
    case WarrantyActionKind::expiringSoon:
    case WarrantyActionKind::renewal:
        // Without a due date these two kinds have no control, only their texts.
        if (!s.dueDate)
            return nullptr;
        // The date is written in the time zone of the model's calendar, not in that of the
        // machine.
        return text(
            Formatting::longDate(*s.dueDate, model.calendar().timeZone()), DSTextStyle::caption, &dsInkSecondary);
    case WarrantyActionKind::openReceipt: {
        auto* open = button(appText("Ouvrir"), QString(), QString(), DetailIds::actionOpen);
        open->setFlat(false);
        QObject::connect(open, &QPushButton::clicked, &model, [&model] { model.setShowingDocument(true); });
        return open;
    }
    case WarrantyActionKind::contactVendor: {
        // No button without an item or without a usable contact address.
        const auto url = item ? ItemDetailModel::vendorContactURL(*item) : std::nullopt;
        return url ? link(*url, appText("Contacter"), QString(), QString(), DetailIds::actionContact) : nullptr;
    }
    case WarrantyActionKind::reportIssue: {
        auto* share
            = button(appText("Partager"), QStringLiteral("square.and.arrow.up"), QString(), DetailIds::actionShare);
        // The desktop has no share menu: the claim's text goes to the clipboard.
        QObject::connect(share, &QPushButton::clicked, &model,
            [&model] { QGuiApplication::clipboard()->setText(model.claimShareText()); });
        return share;
    }
    }
    return nullptr;
}
} // namespace

namespace DetailSections
{

// Needs a model with an item, which is followed without a test. Symbol and texts go into the
// leading part of the row, the status badge in as a control.
QWidget* header(const ItemDetailModel& model)
{
    const WarrantyItem& item = *model.item();
    auto* header = new ReflowRow;
    header->setObjectName(DetailIds::header);
    QBoxLayout* row = header->leading();
    row->addWidget(new SymbolTile(item.categorySymbol()), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    auto* title = text(item.title(), DSTextStyle::largeTitle, &dsInk, QFont::Bold, true);
    title->setObjectName(DetailIds::title);
    column->addWidget(title);
    auto* subtitle = text(model.headerSubtitle(), DSTextStyle::body, &dsInkSecondary, std::nullopt, true);
    subtitle->setObjectName(DetailIds::subtitle);
    column->addWidget(subtitle);
    // An item without tags gets no tag widget, so no empty line is left under the subtitle.
    if (const auto tags = item.tags(); !tags.isEmpty()) {
        auto* flow = new FlowTags(tags);
        flow->setObjectName(DetailIds::tags);
        column->addWidget(flow);
    }
    row->addLayout(column, 1);
    // The status depends on the current time and is worked out once here; a later change of day
    // shows only when the header is built again.
    const WarrantyStatus status = item.status(model.now(), model.calendar());
    auto* badge = new DSTag(localizedName(status), dsTone(status));
    badge->setObjectName(DetailIds::status);
    badge->setAccessibleName(localizedName(status));
    header->addControl(badge);
    return header;
}

QWidget* coverage(const ItemDetailModel& model)
{
    return rowsGroup("Couverture", QStringLiteral("coverage"), 12, model.coverageRows());
}

// Takes a model that can be changed, unlike the other sections, because the "Ouvrir" button
// changes it. The suggestions keep the model's order.
QWidget* actions(ItemDetailModel& model)
{
    auto* box = group("Actions recommandées", QStringLiteral("actions"));
    auto* column = DetailWidgets::column(12);
    for (const WarrantyActionSuggestion& s : model.suggestions()) {
        auto* row = new ReflowRow;
        // The suggestion's id is part of the object name, which tells the rows apart.
        row->setObjectName(QString::fromLatin1(DetailIds::actionPrefix) + s.id);
        QBoxLayout* line = row->leading();
        line->setSpacing(12);
        // Any priority other than normal counts as strong, so a new level would be highlighted
        // without a change here.
        const bool strong = s.priority != WarrantyActionPriority::normal;
        auto* icon = symbol(
            QString::fromLatin1(actionSymbol(s.kind)), DSTextStyle::body, strong ? &dsInk : &dsInkSecondary, 24);
        // Keeps the emphasis readable as a property; otherwise it would exist only as the icon's
        // colour.
        icon->setProperty("strong", strong);
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(s.title, DSTextStyle::headline, &dsInk, std::nullopt, true));
        texts->addWidget(text(s.detail, DSTextStyle::caption, &dsInkSecondary, std::nullopt, true));
        line->addLayout(texts, 1);
        // Null means a row of texts alone.
        if (QWidget* control = trailingControl(model, s))
            row->addControl(control);
        column->addWidget(row);
    }
    // Attaching the column gives the rows their parent widget; until then they have none.
    box->contentLayout()->addLayout(column);
    return box;
}

QWidget* information(const ItemDetailModel& model)
{
    return rowsGroup("Informations", QStringLiteral("information"), 10, model.informationRows());
}

} // namespace DetailSections
