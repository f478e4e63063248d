// The widget snapshot: written into the app-group folder, the widget asked to reload, writes kept in order.
#include "analytics/ItemFacts.h"
#include "defaults/UserDefaults.h"
#include "files/WidgetCenter.h"
#include "integrations/WidgetSnapshotPublisher.h"
#include "plans/WidgetSnapshotStore.h"
#include "store/VestaloomDisplayFormatting.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

// These tests publish the widget snapshot and read back the three things it leaves behind: the
// snapshot file, the marker that asks the widget to reload, and the park currency in the defaults.
// The data home points to a temporary folder during a test, so the files land there, and the
// former value is put back afterwards. Publishing rebuilds the facts from the context and returns
// a future; a test takes its result before it reads the file, because the write may still be
// running.
class SnapshotPublisherTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_previousDataHome); }

    // Publishes the context's items, from their facts read afresh.
    QFuture<bool> publish()
    {
        // The facts end with this function, while the returned write may still be under way. The
        // refresh therefore has to take what it needs from them before it returns.
        ItemFactsIndex facts(context(), calendar);
        facts.rebuild();
        return WidgetSnapshotPublisher::refresh(facts, defaults);
    }

    QString groupFile(const QString& name) const
    {
        return QDir(dir.filePath(WidgetSnapshotStore::appGroupIdentifier())).filePath(name);
    }

    QTemporaryDir dir;
    // Declared after `dir`, whose path it needs when it is built.
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults")) };

private:
    QByteArray m_previousDataHome;
};

TEST_F(SnapshotPublisherTest, WritesTheSnapshotThenAsksTheWidgetToReload)
{
    WarrantyItem* a = makeItem(QStringLiteral("Lave-linge"), QDateTime::currentDateTime().addMonths(-1), 24);
    WarrantyItem* b = makeItem(QStringLiteral("Four"), QDateTime::currentDateTime().addMonths(-2), 24);
    // With two of the three items in CHF, that currency outnumbers the other and becomes the park
    // currency checked below.
    b->setCurrency(QStringLiteral("CHF"));
    WarrantyItem* c = makeItem(QStringLiteral("Frigo"), QDateTime::currentDateTime().addMonths(-3), 24);
    c->setCurrency(QStringLiteral("CHF"));

    // Taking the result waits for the write, so the file and the marker can be read straight
    // after.
    ASSERT_TRUE(publish().result());
    EXPECT_EQ(defaults.stringValue(QString(VestaloomDisplayFormatting::parkCurrencyKey)), QStringLiteral("CHF"));
    const std::optional<WidgetSnapshot> written = WidgetSnapshotStore::read();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->activeCount, 3);
    ASSERT_TRUE(QFileInfo::exists(groupFile(WidgetCenter::markerFileName()))) << "reload asked";

    // The same items again: written and reloaded again; an empty store writes zero counts.
    QFile::remove(groupFile(WidgetCenter::markerFileName()));
    ASSERT_TRUE(publish().result());
    EXPECT_TRUE(QFileInfo::exists(groupFile(WidgetCenter::markerFileName())));
    // The removals are not saved; the next publish reads its facts from this same context.
    for (WarrantyItem* item : { a, b, c })
        context()->remove(item);
    ASSERT_TRUE(publish().result());
    EXPECT_EQ(WidgetSnapshotStore::read()->activeCount, 0);
    EXPECT_TRUE(WidgetSnapshotStore::read()->upcoming.isEmpty());
}

TEST_F(SnapshotPublisherTest, TheKeptFactsGiveTheSnapshotAndCurrencyOfTheItems)
{
    QList<WarrantyItem*> items;
    for (int i = 0; i < 8; ++i) {
        // Item i started 23 + i months ago with 24 months of cover, so it ends 1 - i months from
        // now: item 0 in a month, item 1 about today, item 7 six months ago.
        items.append(makeItem(QStringLiteral("Objet %1").arg(i), QDateTime::currentDateTime().addMonths(-23 - i), 24));
        // Five items in CHF against three in EUR. Selling item 2 leaves four against three, so the
        // result is the same whether or not the sold one counts.
        items.last()->setCurrency(i < 5 ? QStringLiteral("CHF") : QStringLiteral("EUR"));
    }
    items[2]->setLifecycleRawValue(QStringLiteral("Vendu"));
    context()->save();

    ASSERT_TRUE(publish().result());
    const std::optional<WidgetSnapshot> written = WidgetSnapshotStore::read();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->activeCount, 7) << "the sold one left out";
    // Six ended up to six months ago, the sold one aside: overdue, the oldest first.
    ASSERT_EQ(written->upcoming.size(), 5);
    QStringList titles;
    for (const WidgetSnapshot::Entry& entry : written->upcoming) {
        titles.append(entry.title);
        EXPECT_TRUE(entry.isOverdue) << qPrintable(entry.title);
    }
    // Item 7 ended first, so it leads. Items 3 to 7 fill the five places, which leaves none for
    // items 0 and 1.
    EXPECT_EQ(titles, (QStringList { "Objet 7", "Objet 6", "Objet 5", "Objet 4", "Objet 3" }));
    EXPECT_EQ(defaults.stringValue(QString(VestaloomDisplayFormatting::parkCurrencyKey)), QStringLiteral("CHF"));
}

TEST_F(SnapshotPublisherTest, AtMostFiveUpcomingDeadlines)
{
    QList<WarrantyItem*> items;
    // Each warranty started 23 months and 10 days ago and so ends in about 20 days, inside the
    // 30-day window.
    for (int i = 0; i < 10; ++i)
        items.append(
            makeItem(QStringLiteral("Objet %1").arg(i), QDateTime::currentDateTime().addMonths(-23).addDays(-10), 24));
    ASSERT_TRUE(publish().result());
    // The limit applies to the list alone: the count still covers all ten items.
    EXPECT_EQ(WidgetSnapshotStore::read()->expiringWithin30Days, 10);
    EXPECT_EQ(WidgetSnapshotStore::read()->upcoming.size(), 5);
}

TEST_F(SnapshotPublisherTest, QuickRefreshesLeaveTheLastSnapshotInTheFile)
{
    QList<WarrantyItem*> items;
    QList<QFuture<bool>> writes;
    for (int i = 0; i < 40; ++i) {
        // Each round adds one item and publishes without waiting, so the snapshots count 1, 2 and
        // so on up to 40. A late write of an older one would leave a smaller number in the file.
        items.append(makeItem(QStringLiteral("Objet %1").arg(i), QDateTime::currentDateTime().addDays(-i), 24));
        writes.append(publish());
    }
    // Waits for all the writes before the file is read. Those overtaken by a newer snapshot must
    // report success too.
    for (QFuture<bool>& write : writes)
        EXPECT_TRUE(write.result());
    EXPECT_EQ(WidgetSnapshotStore::read()->activeCount, 40);
}

TEST_F(SnapshotPublisherTest, NoAppGroupFolderMeansNoFileAndNoReload)
{
    // The data home is a file: the app-group folder cannot be made.
    const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Replaces the folder chosen in the set-up; the tear-down still restores the value from before
    // the test.
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    WarrantyItem* item = makeItem(QStringLiteral("Perceuse"), now, 24);
    item->setCurrency(QStringLiteral("USD"));
    EXPECT_FALSE(publish().result());
    EXPECT_EQ(defaults.stringValue(QString(VestaloomDisplayFormatting::parkCurrencyKey)), QStringLiteral("USD"))
        << "the park currency is remembered before the write";
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/") + WidgetSnapshotStore::appGroupIdentifier()));
}

} // namespace
