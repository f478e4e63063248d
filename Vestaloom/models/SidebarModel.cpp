/*
 * Keeps a two-level item model of the sidebar in step with a window's counts. Each refresh builds
 * the wanted rows afresh in rows(), then fillSection() compares them with the existing items and
 * changes only what differs. Rows are matched by storage key, which also serves to find a
 * destination's index and to turn an index back into a destination.
 */
#include "models/SidebarModel.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "models/AppText.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

namespace
{
// Same order and number as the sections built by rows(), since refresh() pairs them by position.
const char* const sectionTitles[] = { "Dashboard", "Équipements", "Référentiels", "Catégories", "Aide" };
}

SidebarModel::SidebarModel(MainWindowModel& window, QObject* parent)
    : QStandardItemModel(parent)
    , m_window(window)
{
    for (const char* title : sectionTitles) {
        auto* section = new QStandardItem(ModelsText::appText(title));
        section->setFlags(Qt::ItemIsEnabled);
        section->setData(true, SectionRole);
        appendRow(section);
    }
    // The section items must exist by now, because refresh() fills them by index and creates none.
    refresh();
    connect(&window, &MainWindowModel::countsChanged, this, &SidebarModel::refresh);
}

QList<QList<SidebarModel::Row>> SidebarModel::rows() const
{
    using K = SidebarDestination::Kind;
    ModelContext* context = m_window.context();
    const SidebarCounts counts = m_window.counts();
    QList<QList<Row>> sections(5);
    sections[0] = { { K::dashboard, {}, "house", {} }, { K::vulnerabilities, {}, "exclamationmark.shield", {} },
        { K::timeline, {}, "calendar", {} }, { K::repairs, {}, "wrench.and.screwdriver", {} },
        { K::budget, {}, "eurosign.circle", {} }, { K::search, {}, "magnifyingglass", {} } };
    sections[1]
        = { { K::all, {}, "shippingbox", counts.all }, { K::expiring, {}, "exclamationmark.triangle", counts.expiring },
              { K::expired, {}, "xmark.shield", counts.expired },
              { K::renewal, {}, "arrow.triangle.2.circlepath", counts.renewal } };
    // Shown from one retired item upwards: a count of 0 leaves four rows in this section, a count
    // of 1 makes five.
    if (counts.retired >= 1)
        sections[1].append({ K::retired, {}, "archivebox", counts.retired });
    sections[2] = { { K::manufacturers, {}, "building.2", context->fetchCount<Manufacturer>() },
        { K::brands, {}, "building.2.crop.circle", context->fetchCount<Brand>() },
        { K::vendors, {}, "storefront", context->fetchCount<Vendor>() },
        { K::buyers, {}, "person.2", context->fetchCount<Buyer>() },
        { K::tags, {}, "tag", context->fetchCount<ItemTag>() },
        { K::warrantyExtensions, {}, "doc.text", context->fetchCount<SharedWarrantyExtension>() },
        { K::warranties, {}, "checkmark.shield", context->fetchCount<DeviceWarranty>() },
        { K::categoriesManagement, {}, "square.grid.2x2", context->fetchCount<EquipmentCategory>() } };
    QList<EquipmentCategory*> categories = context->fetch<EquipmentCategory>();
    // The stable sort keeps categories with equal names in the order they were fetched.
    std::stable_sort(categories.begin(), categories.end(), [](const EquipmentCategory* a, const EquipmentCategory* b) {
        return TextKit::localizedStandardCompare(a->name(), b->name()) < 0;
    });
    for (const EquipmentCategory* c : categories)
        sections[3].append(
            { SidebarDestination::category(c->id()), c->name(), c->symbol(), counts.activeByCategory.value(c->id()) });
    sections[4] = { { K::livret, {}, "book.pages", {} } };
    return sections;
}

// Works in two passes: the first settles which rows exist, the second writes their texts, symbols
// and counts, for new and kept rows alike.
void SidebarModel::fillSection(QStandardItem* section, const QList<Row>& wanted)
{
    // Same shape means the same keys in the same order. Renaming a category without changing its
    // place keeps the items; if the new name sorts elsewhere, the section is rebuilt.
    bool sameShape = section->rowCount() == wanted.size();
    for (int i = 0; sameShape && i < wanted.size(); ++i)
        sameShape = section->child(i)->data(StorageKeyRole).toString() == wanted[i].destination.storageKey();
    if (!sameShape) {
        // Removing rows invalidates the indexes views hold on them, the selection included, so
        // this is kept for real changes of shape.
        section->removeRows(0, section->rowCount());
        QList<QStandardItem*> items;
        for (const Row& row : wanted) {
            auto* item = new QStandardItem();
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setData(row.destination.storageKey(), StorageKeyRole);
            item->setData(identifierOf(row.destination), IdentifierRole);
            items.append(item);
        }
        section->appendRows(items);
    }
    for (int i = 0; i < wanted.size(); ++i) {
        QStandardItem* item = section->child(i);
        const Row& row = wanted[i];
        // Fixed rows leave the title null and take their destination's. The test is for null, not
        // empty, so a category whose name is empty but not null is shown blank.
        const QString title = row.title.isNull() ? row.destination.title() : row.title;
        if (item->text() != title)
            item->setText(title);
        if (item->data(SymbolRole).toString() != row.symbol)
            item->setData(row.symbol, SymbolRole);
        // A count of 0 is stored as 0; only an absent count becomes an invalid variant.
        const QVariant count = row.count ? QVariant(*row.count) : QVariant();
        if (item->data(CountRole) != count)
            item->setData(count, CountRole);
    }
}

void SidebarModel::refresh()
{
    const auto sections = rows();
    for (int s = 0; s < sections.size(); ++s)
        fillSection(item(s), sections[s]);
}

// Compares keys row by row and skips the headers, which are no destinations.
QModelIndex SidebarModel::indexOf(const SidebarDestination& destination) const
{
    const QString key = destination.storageKey();
    for (int s = 0; s < rowCount(); ++s) {
        const QStandardItem* section = item(s);
        for (int r = 0; r < section->rowCount(); ++r)
            if (section->child(r)->data(StorageKeyRole).toString() == key)
                return section->child(r)->index();
    }
    return {};
}

std::optional<SidebarDestination> SidebarModel::destinationAt(const QModelIndex& index)
{
    // A header or an invalid index holds no storage key, so the result is empty.
    return SidebarDestination::fromStorageKey(index.data(StorageKeyRole).toString());
}
