// The reference tables, their detail pages and editor sheets over the demonstration household.
#include "reference/ReferenceScreens.h"
#include "app-screens/ScreenCatalog.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceDetailViews.h"
#include "reference/ReferenceTableView.h"
#include "reference/ReferenceTables.h"
#include "shell/AppServices.h"

#include <QDialog>

namespace
{
using Kind = ScreenFactories::ReferenceKind;

// The id of the first record fetched, or a null QUuid when the table is empty, so the caller still
// gets a page or a sheet to draw rather than a crash on an empty list.
template <class T> QUuid firstId(AppServices& services)
{
    const auto records = services.context->fetch<T>();
    return records.isEmpty() ? QUuid() : records.front()->id();
}

// Returns a factory instead of a widget: the entries below call this during static initialisation,
// when no services exist yet. Only the kind is captured, by value, and the table is built when the
// program calls the factory.
std::function<QWidget*(AppServices&)> table(Kind kind)
{
    return [kind](AppServices& services) -> QWidget* { return makeReferenceTable(services, kind, nullptr); };
}

// An empty id opens the sheet without a record; otherwise the sheet is given that record's id.
// Note that firstId on an empty table yields an id that is null, not an empty optional.
QWidget* sheet(AppServices& services, Kind kind, std::optional<QUuid> id)
{
    QDialog* dialog = makeReferenceEditorSheet(services, nullptr, kind, id, {});
    // Set before the dialog is shown, since Qt ignores a change of modality on a visible window. A
    // sheet drawn this way does not block the other windows.
    dialog->setWindowModality(Qt::NonModal);
    return dialog;
}
} // namespace

VESTALOOM_SCREEN("reference-brands", QSize(720, 480), table(Kind::brand));
VESTALOOM_SCREEN("reference-tags", QSize(720, 480), table(Kind::tag));
VESTALOOM_SCREEN("reference-buyers", QSize(720, 480), table(Kind::buyer));
VESTALOOM_SCREEN("reference-vendors", QSize(720, 480), table(Kind::vendor));
VESTALOOM_SCREEN("reference-manufacturers", QSize(760, 480), table(Kind::manufacturer));
VESTALOOM_SCREEN("reference-categories", QSize(720, 480), table(Kind::category));
// The two tables of warranties and contracts are drawn wider than the others, 900 and 860 against
// 720 or 760.
VESTALOOM_SCREEN("reference-warranties", QSize(900, 560), table(Kind::deviceWarranty));
VESTALOOM_SCREEN("reference-contracts", QSize(860, 480), table(Kind::sharedContract));

// The detail pages look their record up inside the lambda, so the fetch runs against the store
// seeded for that one drawing and not at registration.
VESTALOOM_SCREEN("reference-vendor-detail", QSize(520, 680),
    [](AppServices& s) -> QWidget* { return new VendorDetailView(s, firstId<Vendor>(s)); });
VESTALOOM_SCREEN("reference-manufacturer-detail", QSize(520, 680),
    [](AppServices& s) -> QWidget* { return new ManufacturerDetailView(s, firstId<Manufacturer>(s), nullptr); });
VESTALOOM_SCREEN("reference-category-detail", QSize(520, 680),
    [](AppServices& s) -> QWidget* { return new CategoryDetailView(s, firstId<EquipmentCategory>(s)); });
VESTALOOM_SCREEN("reference-warranty-detail", QSize(520, 560),
    [](AppServices& s) -> QWidget* { return new DeviceWarrantyDetailView(s, firstId<DeviceWarranty>(s)); });
VESTALOOM_SCREEN("reference-contract-detail", QSize(520, 680),
    [](AppServices& s) -> QWidget* { return new SharedContractDetailView(s, firstId<SharedWarrantyExtension>(s)); });

// Brand, tag and buyer are drawn with no record, the remaining kinds with the first one in the
// store, so both states of the sheet are covered.
VESTALOOM_SCREEN("reference-editor-brand", QSize(480, 300),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::brand, std::nullopt); });
VESTALOOM_SCREEN("reference-editor-tag", QSize(480, 300),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::tag, std::nullopt); });
VESTALOOM_SCREEN("reference-editor-buyer", QSize(500, 330),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::buyer, std::nullopt); });
VESTALOOM_SCREEN("reference-editor-vendor", QSize(540, 500),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::vendor, firstId<Vendor>(s)); });
VESTALOOM_SCREEN("reference-editor-manufacturer", QSize(520, 430),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::manufacturer, firstId<Manufacturer>(s)); });
VESTALOOM_SCREEN("reference-editor-category", QSize(480, 300),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::category, firstId<EquipmentCategory>(s)); });
VESTALOOM_SCREEN("reference-editor-warranty", QSize(520, 460),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::deviceWarranty, firstId<DeviceWarranty>(s)); });
VESTALOOM_SCREEN("reference-editor-contract", QSize(560, 640),
    [](AppServices& s) -> QWidget* { return sheet(s, Kind::sharedContract, firstId<SharedWarrantyExtension>(s)); });
