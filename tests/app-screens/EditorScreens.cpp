// The item editor: a new item, and a demonstration item with its warranties; each also drawn at full length.
#include "app-screens/ScreenCatalog.h"
#include "editor/ItemEditorView.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

namespace
{
// The demonstration item with the most warranties, so that the most tabs and rows show.
std::optional<QUuid> richestItem(AppServices& services)
{
    const auto items = services.context->fetch<VestaloomSchemaV5::WarrantyItem>();
    const VestaloomSchemaV5::WarrantyItem* richest = nullptr;
    for (const auto* item : items)
        if (!richest || item->warranties().size() > richest->warranties().size())
            richest = item;
    return richest ? std::optional(richest->id()) : std::nullopt;
}

QWidget* newItem(AppServices& services)
{
    return new ItemEditorView(services, std::nullopt, {});
}

QWidget* demoItem(AppServices& services)
{
    return new ItemEditorView(services, richestItem(services), {});
}
} // namespace

VESTALOOM_SCREEN("item-editor-new", QSize(640, 760), newItem);
VESTALOOM_SCREEN("item-editor-demo", QSize(640, 760), demoItem);
VESTALOOM_SCREEN("item-editor-new-full", QSize(640, 2000), newItem);
VESTALOOM_SCREEN("item-editor-demo-full", QSize(640, 2400), demoItem);
