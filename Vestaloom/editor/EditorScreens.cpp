#include "editor/EditorScreens.h"

#include "editor/ItemEditorView.h"
#include "shell/ScreenFactories.h"

void registerEditorScreens(ScreenFactories& factories)
{
    factories.itemEditor = [](AppServices& services, QWidget* parent, MainWindowState*,
                               const ScreenFactories::ItemEditorRequest& request) -> QWidget* {
        return new ItemEditorView(services, request.itemId, request.onClose, parent);
    };
}
