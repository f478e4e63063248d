/*
 * Connects the reference kinds to the shell: registration stores one table factory per kind under
 * its storage key, adds the detail views, and hands over the function that builds editor sheets.
 * That function picks the editor class for the kind and attaches the save callback before
 * returning the sheet.
 */
#include "reference/ReferenceScreens.h"

#include "reference/CategoryEditor.h"
#include "reference/DeviceWarrantyEditor.h"
#include "reference/ReferenceDetailViews.h"
#include "reference/ReferenceTableSpecs.h"
#include "reference/ReferenceTableView.h"
#include "reference/ReferenceTables.h"
#include "reference/SharedContractEditor.h"
#include "reference/SimpleReferenceEditors.h"

namespace
{
using Kind = ScreenFactories::ReferenceKind;
// Registration loops over this list, so a kind left out of it gets no content column.
constexpr Kind allKinds[] = { Kind::manufacturer, Kind::brand, Kind::vendor, Kind::buyer, Kind::tag, Kind::category,
    Kind::deviceWarranty, Kind::sharedContract };
} // namespace

QDialog* makeReferenceEditorSheet(AppServices& services, QWidget* parent, ScreenFactories::ReferenceKind kind,
    std::optional<QUuid> recordId, std::function<void(QUuid)> onSave)
{
    ReferenceEditorSheet* sheet = nullptr;
    switch (kind) {
    case Kind::brand:
        sheet = new BrandEditor(services, recordId, parent);
        break;
    case Kind::tag:
        sheet = new TagEditor(services, recordId, parent);
        break;
    case Kind::buyer:
        sheet = new BuyerEditor(services, recordId, parent);
        break;
    case Kind::vendor:
        sheet = new VendorEditor(services, recordId, parent);
        break;
    case Kind::manufacturer:
        sheet = new ManufacturerEditor(services, recordId, parent);
        break;
    case Kind::category:
        sheet = new CategoryEditor(services, recordId, parent);
        break;
    case Kind::deviceWarranty:
        // This editor takes a plain id, so the optional must hold one before it is dereferenced;
        // callers have to handle the null result.
        if (!recordId)
            return nullptr;
        sheet = new DeviceWarrantyEditor(services, *recordId, parent);
        break;
    case Kind::sharedContract:
        sheet = new SharedContractEditor(services, recordId, std::nullopt, parent);
        break;
    }
    // Set after construction, so an editor's constructor cannot count on the callback being there.
    sheet->onSave = std::move(onSave);
    return sheet;
}

void registerReferenceScreens(ScreenFactories& factories)
{
    for (Kind kind : allKinds) {
        // The factory runs after the loop has ended, so it holds its own copy of the kind.
        factories.contentColumns.insert(referenceTableSpec(kind).storageKey,
            [kind](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
                return makeReferenceTable(services, kind, state, parent);
            });
    }
    registerReferenceDetailViews(factories);
    factories.referenceEditor = &makeReferenceEditorSheet;
}
