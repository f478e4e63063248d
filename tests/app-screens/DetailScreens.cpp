// The item detail page: the demonstration item that shows the most sections, and one that shows few.
#include "app-screens/ScreenCatalog.h"
#include "detail/ItemDetailModel.h"
#include "detail/ItemDetailView.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

namespace
{
// The item whose page has the most (or the fewest) sections; the first of equals in title order.
QUuid pick(AppServices& services, bool most)
{
    QUuid chosen;
    qsizetype best = most ? -1 : 1000;
    auto items = services.context->fetch<WarrantyItem>();
    std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->title() < b->title(); });
    for (WarrantyItem* item : items) {
        const qsizetype count = ItemDetailModel(services, item->id()).sections().size();
        if (most ? count > best : count < best) {
            best = count;
            chosen = item->id();
        }
    }
    return chosen;
}
} // namespace

VESTALOOM_SCREEN("item-detail-full", QSize(640, 2100), [](AppServices& services) -> QWidget* {
    return new ItemDetailView(services, pick(services, true), [](const QUuid&) {});
});
VESTALOOM_SCREEN("item-detail-short", QSize(640, 1300),
    [](AppServices& services) -> QWidget* { return new ItemDetailView(services, pick(services, false), {}); });
// The fullest page in the detail column at its narrowest.
VESTALOOM_SCREEN("item-detail-narrow", QSize(360, 2400), [](AppServices& services) -> QWidget* {
    return new ItemDetailView(services, pick(services, true), [](const QUuid&) {});
});
