// The widget program: its provider over the snapshot file, its families and its reloads.
#include "VestaloomProvider.h"
#include "VestaloomWidgetEntryView.h"
#include "VestaloomWidgetWindow.h"
#include "design/widget/DSWidgetIdentifiers.h"
#include "design/widget/DSWidgetList.h"
#include "design/widget/DSWidgetPlaceholder.h"
#include "files/WidgetCenter.h"
#include "plans/WidgetSnapshotStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ids = DSWidgetIdentifiers;

namespace
{
// Built in local time, like the expected reload time further down, so the clock comparisons hold
// in whatever time zone the tests run.
const QDateTime at1017(QDate(2026, 3, 15), QTime(10, 17), Qt::LocalTime);

// A data folder of its own, so the app-group container is a fresh temporary one.
class SharedFolder
{
public:
    // The old value is copied in the initialiser list, before the body overwrites the variable. An
    // instance has to exist before a test asks for the snapshot path, or the path would resolve
    // against the real data folder.
    SharedFolder()
        : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    }
    // The body runs before the members are destroyed, so the variable stops pointing at the
    // temporary folder before QTemporaryDir deletes it.
    ~SharedFolder() { qputenv("XDG_DATA_HOME", m_saved); }

    QString folder() const { return QFileInfo(file()).absolutePath(); }
    QString file() const { return *WidgetSnapshotStore::filePath(); }
    // Returns void because ASSERT_TRUE needs a void function. A failed open leaves only this
    // helper, not the calling test. The bytes are flushed when the QFile closes at the end of the
    // scope.
    void put(const QByteArray& bytes) const
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private:
    QTemporaryDir m_home;
    QByteArray m_saved;
};

// The two arguments are independent: the deadline count drives the rows, while the expiring number
// is what the view displays. Deadlines fall one day apart after generatedAt, so the first is 16
// March at 09:00 UTC and none shares the date of generatedAt itself.
WidgetSnapshot snapshotWith(int entries, int expiring)
{
    WidgetSnapshot snapshot;
    snapshot.generatedAt = QDateTime(QDate(2026, 3, 15), QTime(9, 0), Qt::UTC);
    snapshot.activeCount = 16;
    snapshot.expiringWithin30Days = expiring;
    for (int i = 0; i < entries; ++i)
        snapshot.upcoming.append({ QUuid::createUuid(), QStringLiteral("Appareil %1").arg(i + 1),
            QStringLiteral("Bosch"), snapshot.generatedAt.addDays(i + 1), false });
    return snapshot;
}

// A missing label gives a null string, which QString treats as equal to an empty one.
QString countShown(const QWidget& view)
{
    const auto* label = view.findChild<QLabel*>(ids::count);
    return label ? label->text() : QString();
}
} // namespace

TEST(WidgetProvider, ReadsTheFileAndFallsBackToTheExampleInThePlaceholderOnly)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // none: no file
        bool readable;
    };
    const QByteArray valid = *WidgetSnapshotStore::encode(snapshotWith(2, 7));
    // The fractional case edits a copy, since replace works in place. It depends on the encoder
    // writing whole seconds with a Z: if the text were not found, the bytes would stay valid and
    // the case would fail.
    const Case cases[] = {
        { "no file", std::nullopt, false },
        { "not JSON", QByteArray("{\"generatedAt\":"), false },
        { "another JSON object", QByteArray("{\"items\":[]}"), false },
        { "a date with fractional seconds", QByteArray(valid).replace("2026-03-15T09:00:00Z", "2026-03-15T09:00:00.5Z"),
            false },
        { "a valid snapshot", valid, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the file written by one case can't be read by the next.
        SharedFolder shared;
        if (c.content)
            shared.put(*c.content);
        const VestaloomProvider real(&WidgetSnapshotStore::read, [] { return at1017; });

        const VestaloomEntry placeholder = real.placeholder();
        ASSERT_TRUE(placeholder.snapshot.has_value());
        // This number tells the two sources apart, 7 from the file and 2 from the example. The
        // list size checked next is 2 for both.
        EXPECT_EQ(placeholder.snapshot->expiringWithin30Days, c.readable ? 7 : 2);
        EXPECT_EQ(placeholder.snapshot->upcoming.size(), 2);
        if (!c.readable) {
            EXPECT_EQ(placeholder.snapshot->activeCount, 12) << "the built-in example";
        }
        EXPECT_EQ(real.snapshot().snapshot.has_value(), c.readable);
        EXPECT_EQ(real.timeline().entry.snapshot.has_value(), c.readable);
        EXPECT_EQ(real.snapshot().date, at1017);
    }
}

TEST(WidgetProvider, ATimelineHoldsOneEntryAndAsksAgainAnHourAfterTheRead)
{
    // The clock is read for the entry, then again for the reload.
    QList<QDateTime> ticks { at1017, at1017.addSecs(2) };
    // Each clock call consumes one tick from the list captured by reference, so the list must
    // outlive the provider. A third read would call takeFirst on an empty list.
    const VestaloomProvider provider(
        [] { return std::optional(snapshotWith(1, 1)); }, [&] { return ticks.takeFirst(); });
    const VestaloomTimeline timeline = provider.timeline();
    EXPECT_EQ(timeline.entry.date, at1017);
    // Counted from the second tick: 10:17:02 plus one hour is 11:17:02. Counting from the entry's
    // date would give 11:17:00.
    EXPECT_EQ(timeline.reloadAfter, QDateTime(QDate(2026, 3, 15), QTime(11, 17, 2), Qt::LocalTime));
    EXPECT_TRUE(ticks.isEmpty());

    const VestaloomProvider broken([] { return std::nullopt; }, [] { return QDateTime(); });
    EXPECT_EQ(broken.timeline().reloadAfter, QDateTime()) << "no hour can be added: the reload is now";
}

TEST(WidgetFamilies, TheLaunchOptionChoosesTheFamilyAndItsRows)
{
    struct Case {
        const char* option;
        WidgetFamily family;
        int rows; // of ten deadlines
    };
    // "Large" checks that case is ignored; an unknown or empty option falls back to medium.
    const Case cases[] = {
        { "small", WidgetFamily::small, 0 },
        { "medium", WidgetFamily::medium, 3 },
        { "Large", WidgetFamily::large, 5 },
        { "huge", WidgetFamily::medium, 3 },
        { "", WidgetFamily::medium, 3 },
    };
    // Ten deadlines exceed the largest row count expected here, so the family's limit decides how
    // many rows appear, not the data.
    const VestaloomEntry entry { at1017, snapshotWith(10, 10) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const WidgetFamily family = WidgetFamilies::parse(QString::fromLatin1(c.option));
        EXPECT_EQ(family, c.family);
        VestaloomWidgetEntryView view(family, entry);
        view.resize(WidgetFamilies::size(family) - QSize(32, 32));
        view.show();
        const QList<DSWidgetRow*> rows = view.findChildren<DSWidgetRow*>();
        // Fatal, because the loop below indexes rows up to c.rows. The ids then check that the
        // rows are the earliest entries of the list, in the same order.
        ASSERT_EQ(rows.size(), c.rows);
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(rows[i]->id(), entry.snapshot->upcoming[i].id);
        EXPECT_EQ(countShown(view), QStringLiteral("10"));
    }
    VestaloomWidgetEntryView extraLarge(WidgetFamily::extraLarge, entry);
    EXPECT_EQ(extraLarge.findChildren<DSWidgetRow*>().size(), 5);

    // Without a snapshot every family shows the placeholder.
    for (const WidgetFamily family : { WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large }) {
        VestaloomWidgetEntryView empty(family, VestaloomEntry { at1017, std::nullopt });
        EXPECT_NE(empty.findChild<DSWidgetPlaceholder*>(ids::placeholder), nullptr);
    }
}

TEST(WidgetWindow, OneAtomicRewriteOfTheSnapshotIsOneReload)
{
    // Declared before the window so that it is destroyed after it, keeping the watched folder in
    // place for the window's whole life.
    SharedFolder shared;
    VestaloomWidgetWindow window(WidgetFamily::medium, VestaloomProvider(), shared.folder());
    window.show();
    EXPECT_EQ(window.reloadCount(), 1);
    EXPECT_EQ(countShown(window), QString()) << "no snapshot yet: the placeholder";
    EXPECT_NE(window.findChild<DSWidgetPlaceholder*>(ids::placeholder), nullptr);
    // The window uses the real clock here, hence the tolerance of five seconds around one hour.
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(window.nextReload()), 3600, 5);

    // What the application does: the atomic write, then the reload request.
    ASSERT_TRUE(WidgetSnapshotStore::write(snapshotWith(4, 9)));
    WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
    // qWaitFor keeps processing events while it waits, which the window needs to notice the change
    // and reload.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.reloadCount() == 2; }, 3000));
    QTest::qWait(600); // longer than the quiet time: a second reload would have come
    EXPECT_EQ(window.reloadCount(), 2);
    // The label shows the expiring number, 9, while the four deadlines are cut to medium's three
    // rows.
    EXPECT_EQ(countShown(window), QStringLiteral("9"));
    // Qt does not show a child added to an already visible parent by itself, so finding the label
    // would not prove that it can be seen.
    EXPECT_TRUE(window.findChild<QLabel*>(ids::count)->isVisible()) << "the new content is on screen";
    EXPECT_EQ(window.findChildren<DSWidgetRow*>().size(), 3);

    // A file left there unreadable is a missing one.
    QSaveFile broken(shared.file());
    // The text is well-formed JSON but lacks the snapshot's fields. Nothing replaces the real file
    // until commit, so the window sees one finished change, and the count goes from 2 to 3.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{}");
    ASSERT_TRUE(broken.commit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.reloadCount() == 3; }, 3000));
    EXPECT_NE(window.findChild<DSWidgetPlaceholder*>(ids::placeholder), nullptr);
}
