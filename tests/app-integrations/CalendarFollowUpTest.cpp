// The shell's follow-ups run the desktop services over every item of the store.
#include "defaults/UserDefaults.h"
#include "integrations/DesktopSearchIndex.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/ScreenFactories.h"
#include "support/app/AppServicesFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace
{

// The passes read the store, then write on their queue; without a shell's reader and queues
// they run at once, and this only makes sure.
void waitFor(DesktopServiceFiles::Queue queue)
{
    // The pool is emptied first, because a reading still running there could yet hand its write to
    // the queue. The empty job then ends behind the writes already queued, so this wait relies on
    // the queue taking its jobs in order. Swapped, the two waits could both return before the
    // write.
    QThreadPool::globalInstance()->waitForDone();
    DesktopServiceFiles::run(queue, [] {}).waitForFinished();
}

TEST(CalendarFollowUpTest, CalendarPassOnlyWhileSynchronisationIsOnAndIndexPassOfEveryItem)
{
    QTemporaryDir dir;
    // The folder is set before the services exist, so that nothing they do reaches the user's own
    // data. It holds for the whole process, hence the reset on the last line.
    DesktopServiceFiles::overrideDataFolder(dir.path());
    AppServicesFixture app;
    WarrantyItem* item = app.services.context->create<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Four"),
        ItemCategory::other, QStringLiteral("Bosch"), nullptr, std::nullopt, std::nullopt,
        AppServicesFixture::pinnedNow(), 24, std::nullopt, QStringLiteral("EUR"), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, QList<qint64> { 7 }, false);
    app.services.context->save();
    const QString calendar = QDir(DesktopServiceFiles::calendarFolder()).filePath(QStringLiteral("Vestaloom.ics"));

    app.services.screens->runCalendarPass(app.services);
    waitFor(DesktopServiceFiles::Queue::calendar);
    EXPECT_FALSE(QFileInfo::exists(calendar)) << "synchronisation off";

    // The same services are used again without being rebuilt, so the setting has to be read at
    // each pass.
    app.services.defaults->set(QStringLiteral("calendarSyncEnabled"), true);
    app.services.screens->runCalendarPass(app.services);
    waitFor(DesktopServiceFiles::Queue::calendar);
    EXPECT_TRUE(QFileInfo::exists(calendar));

    app.services.screens->runDesktopIndexPass(app.services);
    waitFor(DesktopServiceFiles::Queue::search);
    // The lower-case word must find the title "Four", whatever the case.
    EXPECT_EQ(DesktopSearchIndex::load(DesktopSearchIndex::filePath()).query({ QStringLiteral("four") }).size(), 1);
    Q_UNUSED(item);
    DesktopServiceFiles::overrideDataFolder(QString());
}

} // namespace
