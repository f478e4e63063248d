// Test fixture: an in-memory store, a pinned date and calendar, and small record factories.
#pragma once

#include "calendar/Calendar.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "support/ModelPrinting.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Every test gets its own empty in-memory container. Date rules run at `now`, Sunday
// 15 June 2025 at noon in Paris, in `calendar` (Europe/Paris), never at the real date.
class StoreFixture : public ::testing::Test
{
protected:
    StoreFixture();
    ~StoreFixture() override;

    ModelContainer* container() const { return m_container.get(); }
    ModelContext* context() const;

    // The instant of a wall time in Paris.
    static QDateTime paris(int year, int month, int day, int hour = 12, int minute = 0);

    // An inserted item with the given purchase date and months of its own, nothing else.
    WarrantyItem* makeItem(const QString& title, const QDateTime& purchaseDate, qint64 months = 24);
    // An inserted device warranty linked to the item.
    DeviceWarranty* addWarranty(WarrantyItem* item, WarrantyKind kind, const QDateTime& start, const QDateTime& end);
    // An inserted paid extension linked to the item.
    WarrantyExtension* addExtension(WarrantyItem* item, qint64 months, std::optional<double> cost = std::nullopt,
        bool isRenewable = false, std::optional<QDateTime> nextRenewalDate = std::nullopt);
    // An inserted shared contract covering the items.
    SharedWarrantyExtension* addSharedContract(
        const QList<WarrantyItem*>& items, const QDateTime& start, const QDateTime& end);

    const Calendar calendar { QTimeZone("Europe/Paris") };
    const QDateTime now = paris(2025, 6, 15, 12, 0);

private:
    std::unique_ptr<ModelContainer> m_container;
};
