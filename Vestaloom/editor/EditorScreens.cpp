#include "editor/EditorScreens.h"

#include "editor/ItemEditorView.h"
#include "editor/ItemSaveFollowUp.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

void registerEditorScreens(ScreenFactories& factories)
{
    // What the first save's follow-up reads over the park, made while the window is idle after its
    // launch.
    factories.prepareFirstVisits.append([](AppServices& services, MainWindowState&, QWidget*) {
        if (services.context)
            ItemSaveFollowUp::of(services)->prepare(services.now(), services.calendar);
    });
    factories.itemEditor = [](AppServices& services, QWidget* parent, MainWindowState*,
                               const ScreenFactories::ItemEditorRequest& request) -> QWidget* {
        return new ItemEditorView(services, request.itemId, request.onClose, parent);
    };
}
