// The main window's content at every destination of its sidebar, over the demonstration household,
// the first item selected.
#include "app-screens/ScreenCatalog.h"
#include "mainwindow/ContentView.h"
#include "model/EquipmentCategory.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "models/SidebarDestination.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

namespace
{

// Builds the content view, then moves its state. An empty destination stands for the first
// category fetched, whose id is known only once the store is there; without categories it stays
// empty.
QWidget* contentAt(AppServices& services, std::optional<SidebarDestination> destination)
{
    auto* view = new ContentView(services, QStringLiteral("main-1/"));
    MainWindowState& state = view->model().state();
    if (!destination) {
        const auto categories = services.context->fetch<EquipmentCategory>();
        if (!categories.isEmpty())
            destination = SidebarDestination::category(categories.front()->id());
    }
    state.setDestination(destination);
    // The selection comes after the destination, so it is the last word on the state. An empty
    // store leaves it alone.
    const auto items = services.context->fetch<WarrantyItem>();
    if (!items.isEmpty())
        state.setSelectedItem(items.front()->id());
    return view;
}

// A lambda run during static initialisation, because the macro registers one fixed name and this
// loop takes its names from the destinations. The bool exists only to run it.
const bool registered = [] {
    for (const SidebarDestination& destination : SidebarDestination::fixedDestinations())
        ScreenCatalog::add({ QStringLiteral("mainwindow-") + destination.storageKey(), QSize(1280, 780),
            [destination](AppServices& services) { return contentAt(services, destination); } });
    ScreenCatalog::add({ QStringLiteral("mainwindow-category"), QSize(1280, 780),
        [](AppServices& services) { return contentAt(services, std::nullopt); } });
    return true;
}();

} // namespace
