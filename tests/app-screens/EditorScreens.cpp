// The item editor: a new item, and a demonstration item with its warranties.
#include "app-screens/ScreenCatalog.h"
#include "editor/ItemEditorView.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

VESTALOOM_SCREEN("item-editor-new", QSize(640, 760),
    [](AppServices& services) -> QWidget* { return new ItemEditorView(services, std::nullopt, {}); });
VESTALOOM_SCREEN("item-editor-demo", QSize(640, 760), [](AppServices& services) -> QWidget* {
    const auto items = services.context->fetch<VestaloomSchemaV5::WarrantyItem>();
    return new ItemEditorView(services, items.isEmpty() ? std::nullopt : std::optional(items.front()->id()), {});
});
