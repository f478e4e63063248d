// A main window model over an empty in-memory store, at the fixture's pinned date.
#pragma once

#include "model/EquipmentCategory.h"
#include "models/ItemListModel.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "support/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <memory>

class ModelsFixture : public StoreFixture
{
protected:
    // Items are made first, then the window, as a window opens over a store.
    MainWindowModel& window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindowModel>(context(), calendar);
            m_window->live().reload(now);
            m_window->state().setSort(ItemSort::value);
            m_window->state().setSort(ItemSort::expiration);
            m_tester = std::make_unique<QAbstractItemModelTester>(
                &m_window->itemList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        }
        return *m_window;
    }
    QStringList titles()
    {
        QStringList list;
        auto& model = window().itemList();
        for (int row = 0; row < model.rowCount(); ++row)
            list.append(model.data(model.index(row)).toString());
        return list;
    }
    // The titles of the whole list filtered afresh by the list's current criteria.
    QStringList freshlyFiltered()
    {
        QStringList expected;
        for (const ItemFacts* f : ItemListFilter::filtered(window().live().index(), window().itemList().criteria()))
            expected.append(f->title);
        return expected;
    }
    void save() { context()->save(); }

    WarrantyItem* expiring(const QString& title) { return makeItem(title, paris(2023, 7, 1), 24); }
    WarrantyItem* expired(const QString& title) { return makeItem(title, paris(2020, 1, 1), 24); }
    WarrantyItem* valid(const QString& title) { return makeItem(title, paris(2025, 1, 1), 24); }
    EquipmentCategory* category(const QString& name)
    {
        auto* c = context()->create<EquipmentCategory>();
        c->setId(QUuid::createUuid());
        c->setName(name);
        return c;
    }

    std::unique_ptr<MainWindowModel> m_window;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
