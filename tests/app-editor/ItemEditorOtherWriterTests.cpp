// The editor and another writer of the store: a save writes only what the user changed since the
// form was filled, and an editor opens on what the store holds, announced or not.
#include "EditorFixture.h"
#include "editor/ItemEditorView.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/ItemEditorIdentifiers.h"
#include "store/VestaloomDataStore.h"
#include "support/app/AppServicesFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
namespace Id = ItemEditorIdentifiers;

class OtherWriter : public EditorFixture
{
protected:
    // The item as the store holds it, read through a context that has seen nothing before.
    WarrantyItem* stored()
    {
        m_reader = container()->newContext();
        const QList<WarrantyItem*> items = m_reader->fetch<WarrantyItem>();
        return items.size() == 1 ? items.first() : nullptr;
    }

private:
    std::unique_ptr<ModelContext> m_reader;
};

// Another writer (a second context of the store, as the command line's change reaches the window)
// renames the item, changes its serial and model numbers and a warranty's end while the form is
// open; the user writes a note and a model number of their own.
TEST_F(OtherWriter, ASaveKeepsWhatAnotherWriterChangedAndTheUsersValueOfAFieldBothChanged)
{
    WarrantyItem* item = makeItem(QStringLiteral("Four"), paris(2024, 1, 10), 24);
    item->setSerialNumber(QStringLiteral("SN-1"));
    item->setModelNumber(QStringLiteral("M-1"));
    addWarranty(item, WarrantyKind::seller, paris(2024, 1, 10), paris(2026, 1, 10));
    context()->save();
    auto form = newForm();
    form->load(item, {}, {}, {}, {}, QString());

    auto other = container()->newContext();
    WarrantyItem* theirs = other->fetch<WarrantyItem>().first();
    theirs->setTitle(QStringLiteral("Four Bosch"));
    theirs->setSerialNumber(QStringLiteral("SN-2"));
    theirs->setModelNumber(QStringLiteral("M-2"));
    theirs->warranties().first()->setEndDate(paris(2027, 1, 10));
    other->save();
    ASSERT_EQ(item->title(), QStringLiteral("Four Bosch")); // the window shows it at once

    form->setNotes(QStringLiteral("Acheté en promotion"));
    form->setModelNumber(QStringLiteral("M-3"));
    ASSERT_TRUE(form->save(item, {}));

    const WarrantyItem* saved = stored();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->title(), QStringLiteral("Four Bosch"));
    EXPECT_EQ(saved->serialNumber(), QStringLiteral("SN-2"));
    EXPECT_EQ(saved->modelNumber(), QStringLiteral("M-3"));
    EXPECT_EQ(saved->notes(), QStringLiteral("Acheté en promotion"));
    ASSERT_EQ(saved->warranties().size(), 1);
    EXPECT_EQ(saved->warranties().first()->endDate(), paris(2027, 1, 10));

    // The same form saved again writes only what changed since its first save.
    theirs->setSerialNumber(QStringLiteral("SN-3"));
    other->save();
    form->setTitle(QStringLiteral("Four encastrable"));
    ASSERT_TRUE(form->save(item, {}));
    saved = stored();
    EXPECT_EQ(saved->title(), QStringLiteral("Four encastrable"));
    EXPECT_EQ(saved->serialNumber(), QStringLiteral("SN-3"));
    EXPECT_EQ(saved->modelNumber(), QStringLiteral("M-3"));
}

template <class T> T* findWidget(QWidget& root, const char* name)
{
    return root.findChild<T*>(QLatin1String(name));
}

// Another process (a container of its own on the same file, as a task run from another session)
// changes the item and sends the window no notice: an editor opened afterwards shows the stored
// values, and its save keeps them.
TEST(OtherProcess, AnEditorOpenedAfterAnUnannouncedChangeShowsAndKeepsTheStoredValues)
{
    AppServicesFixture app;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto window = VestaloomDataStore::makeContainer(false, folder.path());
    AppServices services = app.services;
    services.container = window.get();
    services.context = window->mainContext();
    auto* item = services.context->create<WarrantyItem>();
    item->setTitle(QStringLiteral("Four"));
    item->setSerialNumber(QStringLiteral("SN-1"));
    services.context->save();
    const QUuid id = item->id();
    {
        const auto elsewhere = VestaloomDataStore::makeContainer(false, folder.path());
        WarrantyItem* theirs = elsewhere->mainContext()->fetch<WarrantyItem>().first();
        theirs->setTitle(QStringLiteral("Four Bosch"));
        theirs->setSerialNumber(QStringLiteral("SN-2"));
        elsewhere->mainContext()->save();
    }
    ASSERT_EQ(item->title(), QStringLiteral("Four")); // nothing told the window

    {
        ItemEditorView editor(services, id, [] {});
        EXPECT_EQ(findWidget<QLineEdit>(editor, Id::title)->text(), QStringLiteral("Four Bosch"));
        EXPECT_EQ(findWidget<QLineEdit>(editor, Id::serialNumber)->text(), QStringLiteral("SN-2"));
        QTest::keyClicks(findWidget<QPlainTextEdit>(editor, Id::notes), QStringLiteral("Garantie 5 ans"));
        QTest::mouseClick(findWidget<QPushButton>(editor, Id::save), Qt::LeftButton);
    }

    const auto reader = VestaloomDataStore::makeContainer(false, folder.path());
    const QList<WarrantyItem*> items = reader->mainContext()->fetch<WarrantyItem>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->title(), QStringLiteral("Four Bosch"));
    EXPECT_EQ(items.first()->serialNumber(), QStringLiteral("SN-2"));
    EXPECT_EQ(items.first()->notes(), QStringLiteral("Garantie 5 ans"));
}
} // namespace
