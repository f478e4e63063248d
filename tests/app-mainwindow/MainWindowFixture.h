// The main page of a main window over an in-memory store, with scripted prompts.
#pragma once

#include "mainwindow/ContentView.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "shell/ScreenFactories.h"
#include "support/app/AppServicesFixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

// The view is built on first use, so a test can fill the store or replace services beforehand. It
// is declared after app and is therefore destroyed first, while the services it was built on still
// exist.
class MainWindowFixture : public ::testing::Test
{
protected:
    ModelContext* context() const { return app.services.context; }
    static QDateTime paris(int y, int m, int d)
    {
        // Noon keeps the calendar day the same in Paris and in UTC: 1 January 2026 at 12:00
        // becomes 11:00 UTC on that day.
        return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone("Europe/Paris")).toUTC();
    }
    // Pinned at 15 March 2026: expiring within 30 days, expired, or valid for long.
    WarrantyItem* item(const QString& title, const QDateTime& purchase, qint64 months = 24)
    {
        // The item is created in the context but not saved, which is left to the test.
        return context()->create<WarrantyItem>(QUuid::createUuid(), title, ItemCategory::other, QString(), nullptr,
            std::nullopt, std::nullopt, purchase, months, std::nullopt, QStringLiteral("EUR"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {}, false);
    }
    // With the default 24 months, valid ends on 1 January 2028, expiring on 25 March 2026, ten
    // days after the pinned date, and expired on 1 January 2022.
    WarrantyItem* valid(const QString& title) { return item(title, paris(2026, 1, 1)); }
    WarrantyItem* expiring(const QString& title) { return item(title, paris(2024, 3, 25)); }
    WarrantyItem* expired(const QString& title) { return item(title, paris(2020, 1, 1)); }

    ContentView& view()
    {
        if (!m_view) {
            m_view = std::make_unique<ContentView>(app.services, QStringLiteral("main-1/"));
            m_view->resize(1280, 780);
        }
        return *m_view;
    }
    // Both accessors go through view(), so calling either one builds the page if it does not exist
    // yet.
    MainWindowModel& model() { return view().model(); }
    MainWindowState& state() { return view().model().state(); }

    AppServicesFixture app;
    std::unique_ptr<ContentView> m_view;
};
