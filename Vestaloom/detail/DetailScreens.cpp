#include "detail/DetailScreens.h"

#include "detail/ItemDetailView.h"
#include "models/MainWindowState.h"
#include "shell/ScreenFactories.h"

#include <QPointer>

void registerDetailScreens(ScreenFactories& factories)
{
    // A pushed page (from a reference screen) offers no deletion; the navigation stack gives it
    // its way back.
    factories.itemDetail
        = [](AppServices& services, QWidget* parent, MainWindowState* state, QUuid itemId, bool pushed) -> QWidget* {
        std::function<void(const QUuid&)> requestDeletion;
        if (!pushed && state) {
            QPointer<MainWindowState> window = state;
            requestDeletion = [window](const QUuid& shown) {
                if (window)
                    window->setPendingItemDeletion(shown);
            };
        }
        return new ItemDetailView(services, itemId, std::move(requestDeletion), state, parent);
    };
}
