// Items, cases and a window state over an in-memory store, pinned at 15 March 2026 (Paris).
#pragma once

#include "analytics/ItemFacts.h"
#include "model/LifecycleStatus.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "support/app/AppServicesFixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

class DashboardsFixture : public ::testing::Test
{
protected:
    ModelContext& context() const { return *app.services.context; }
    static QDateTime paris(int y, int m, int d, int h = 12)
    {
        return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone("Europe/Paris")).toUTC();
    }
    // Bought on `purchase` with `months` of warranty (24 months from 2026-01-01 is valid at the
    // pinned date; from 2024-03-25, 10 days left; from 2020, expired).
    WarrantyItem* item(const QString& title, const QDateTime& purchase = paris(2026, 1, 1), qint64 months = 24,
        const QString& brand = QString(), std::optional<double> price = std::nullopt,
        ItemCategory category = ItemCategory::other)
    {
        return context().create<WarrantyItem>(QUuid::createUuid(), title, category, brand, nullptr, std::nullopt,
            std::nullopt, purchase, months, price, QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, QList<qint64> {}, false);
    }
    WarrantyItem* sold(const QString& title)
    {
        WarrantyItem* i = item(title);
        i->setLifecycle(LifecycleStatus::sold);
        return i;
    }
    RepairCase* repair(const QUuid& itemId, RepairCaseStatus status, const QDateTime& openedAt,
        RepairCaseKind kind = RepairCaseKind::repair)
    {
        return context().create<RepairCase>(QUuid::createUuid(), itemId, kind, status, QString(), std::nullopt,
            std::nullopt, openedAt, openedAt, std::nullopt, std::nullopt, QStringLiteral("EUR"), std::nullopt);
    }
    QList<RepairCaseEvent*> eventsOf(const QUuid& caseId) const
    {
        return context().fetch<RepairCaseEvent>(
            { [&](const RepairCaseEvent& e) { return e.repairCaseID() == caseId; }, {}, {} });
    }
    void save() { context().save(); }
    // The kept facts of the context's items (saved or not) at the pinned instant.
    std::unique_ptr<ItemFactsIndex> facts() const
    {
        auto index = std::make_unique<ItemFactsIndex>(&context(), app.services.calendar);
        index->setNow(app.services.now());
        index->rebuild();
        return index;
    }

    AppServicesFixture app;
    MainWindowState state;
};
